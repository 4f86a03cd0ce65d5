// What one path computes: the entry points that the plain loops
// (rbf_plain_loops.h) and every lane set (rbf_kernel_lanes.inc) define under
// the same names, each in a namespace of its own, and the one way of
// gathering them.
#ifndef RBF_PATH_H
#define RBF_PATH_H

#include <cstdint>

namespace rbf {
namespace paths {

using ValueFn = double (*)(const double* weights, const double* centers, int32_t d, int32_t n,
                           const double* x, double sigma);
using NormFn = double (*)(const double* weights, const double* centers, int32_t d, int32_t n,
                          double sigma);
// values[i] = gaussian_kernel(center_i, x, d, sigma), i in 0..n-1: one column
// of a kernel matrix.
using KernelValuesFn = void (*)(const double* centers, int32_t d, int32_t n, const double* x,
                                double sigma, double* values);
// The range forms of rbf_kernel.h (expansion_value_terms, expansion_norm_terms).
using ValueTermsFn = double (*)(const double* weights, const double* centers, int32_t d,
                                int32_t j0, int32_t j1, const double* x, double sigma, double sum);
using NormTermsFn = double (*)(const double* weights, const double* centers, int32_t d,
                               int32_t n, int64_t p0, int64_t p1, double sigma, double total);
// out[i] = the kernel's exp of args[i], i < count, as this path's blocks
// compute it (with the correctly rounded exp, its fast path in lanes): for
// the tests, which hold it against the scalar function and MPFR.
using KernelExpFn = void (*)(const double* args, int32_t count, double* out);
// The kernel's exp of one argument as the path calls it for the values its
// blocks leave (with the correctly rounded exp and an FMA, its fused scalar
// fast path): for the tests and the benchmark.
using ScalarExpFn = double (*)(double x);

// One path's functions, with the name and width of the lanes it was compiled
// for (as the path's own namespace says them).
struct PathFunctions {
  const char* lanes;
  int width;
  ValueFn value;
  NormFn norm;
  ValueTermsFn value_terms;
  NormTermsFn norm_terms;
  KernelValuesFn kernel_values;
  KernelExpFn kernel_exps;
  ScalarExpFn scalar_exp;
};

}  // namespace paths
}  // namespace rbf

// The functions of the path in namespace rbf::<set>.
#define RBF_PATH_FUNCTIONS(set)                                                               \
  ::rbf::paths::PathFunctions {                                                               \
    #set, ::rbf::set::kWidth, ::rbf::set::expansion_value, ::rbf::set::expansion_norm,        \
        ::rbf::set::value_terms, ::rbf::set::norm_terms, ::rbf::set::kernel_values,           \
        ::rbf::set::kernel_exps, ::rbf::set::scalar_kernel_exp                                \
  }

#endif
