// Internal to the kernel: the floors under rbf_kernel.h and the one list of
// lane paths, so that the dispatch, the tests and the benchmarks walk the same
// rows. Every path returns the bits of the plain loops.
//
//   rbf_arithmetic.cpp    bottom: squared_distance, gaussian_kernel and the
//                         plain loops, which everything above may call
//   lanes_*.cpp           one file per instruction set, each compiling the one
//                         block algorithm of rbf_kernel_lanes.inc over its lanes
//   rbf_cpu_features.cpp  the CPU check: which optional lanes this CPU runs
//   rbf_dispatch.cpp      top: the list of lane paths, the choice per call and
//                         rbf_kernel.h's expansions
//   rbf_gram.cpp          top, beside it: rbf_kernel.h's kernel matrices, one
//                         kernel-values call of the chosen path per column
//
// Which lane sets a build holds (each lanes file compiles to nothing where its
// macro is 0):
//   avx512    x86-64 with GCC or clang; run only where the CPU and OS run
//             AVX-512F and AVX-512VL
//   avx2      the same builds; run only where the CPU and OS run AVX2
//   sse2      the same builds (SSE2 is the x86-64 baseline)
//   neon      aarch64 (NEON is the aarch64 baseline)
//   portable  every build: standard C++ on plain arrays of doubles
// RBF_PORTABLE_ONLY builds the portable lanes alone (with the plain loop), as
// a compiler or CPU without any of the others gets them.
#ifndef RBF_KERNEL_PATHS_H
#define RBF_KERNEL_PATHS_H

#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy, for the bit patterns of rbf_exp_lanes.inc
#include <type_traits>

#include "rbf_kernel_exp.h"

#define RBF_HAVE_PORTABLE_LANES 1

#if !defined(RBF_PORTABLE_ONLY) && defined(__x86_64__) && defined(__GNUC__)
#define RBF_HAVE_SSE2_LANES 1
#define RBF_HAVE_AVX2_LANES 1
#define RBF_HAVE_AVX512_LANES 1
#else
#define RBF_HAVE_SSE2_LANES 0
#define RBF_HAVE_AVX2_LANES 0
#define RBF_HAVE_AVX512_LANES 0
#endif

#if !defined(RBF_PORTABLE_ONLY) && (defined(__aarch64__) || defined(_M_ARM64))
#define RBF_HAVE_NEON_LANES 1
#else
#define RBF_HAVE_NEON_LANES 0
#endif

namespace rbf {
namespace cpu {
struct Features;
}

namespace paths {

// The largest argument whose exp is +0 (the kernel exp's own threshold,
// rbf_kernel_exp.h); every smaller argument, -inf included, gives +0 as well.
// The fast paths skip the call at or below it. A test checks this against the
// exp the library is linked with.
constexpr double kExpUnderflowArgument = kKernelExpZeroArgument;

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

// Walks the pairs p0..p1-1 of an n-column grid in row-major order (pair p is
// row p / n, column p % n), one row piece at a time:
// total = row(total, i, j0, j1) for the columns j0..j1-1 of row i.
template <typename Row>
double over_rows_of_pairs(int32_t n, int64_t p0, int64_t p1, double total, Row row) {
  if (n <= 0 || p1 <= p0) return total;
  int32_t i = static_cast<int32_t>(p0 / n);
  int32_t j0 = static_cast<int32_t>(p0 % n);
  for (int64_t left = p1 - p0; left > 0; ++i, j0 = 0) {
    const int32_t j1 = left < n - j0 ? j0 + static_cast<int32_t>(left) : n;
    total = row(total, i, j0, j1);
    left -= j1 - j0;
  }
  return total;
}

// What one path computes, with the name and width of the lanes it was
// compiled for (as the lanes file itself says them).
struct PathFunctions {
  const char* lanes;
  int width;
  ValueFn value;
  NormFn norm;
  ValueTermsFn value_terms;
  NormTermsFn norm_terms;
  KernelValuesFn kernel_values;
  KernelExpFn kernel_exps;
};

// The loops exactly as documented in rbf_kernel.h, one center at a time.
double expansion_value_plain(const double* weights, const double* centers, int32_t d,
                             int32_t n, const double* x, double sigma);
double expansion_norm_plain(const double* weights, const double* centers, int32_t d,
                            int32_t n, double sigma);
void kernel_values_plain(const double* centers, int32_t d, int32_t n, const double* x,
                         double sigma, double* values);
double expansion_value_terms_plain(const double* weights, const double* centers, int32_t d,
                                   int32_t j0, int32_t j1, const double* x, double sigma,
                                   double sum);
double expansion_norm_terms_plain(const double* weights, const double* centers, int32_t d,
                                  int32_t n, int64_t p0, int64_t p1, double sigma, double total);
void kernel_exps_plain(const double* args, int32_t count, double* out);

// The entry points of one lane set: `lanes` is the namespace in which its
// lanes file compiled rbf_kernel_lanes.inc. Each lanes file ends with one
// RBF_LANE_PATH(name) line, after any target attribute of its own is popped
// (the dispatch calls <name>_path() on every CPU).
#define RBF_LANE_PATH(lanes)                                                  \
  namespace rbf {                                                             \
  namespace paths {                                                           \
  PathFunctions lanes##_path() {                                              \
    return {#lanes, lanes::Lanes::kWidth, lanes::block_expansion_value,       \
            lanes::block_expansion_norm, lanes::block_value_terms,            \
            lanes::block_norm_terms, lanes::block_kernel_values,              \
            lanes::block_kernel_exps};                                        \
  }                                                                           \
  }                                                                           \
  }

PathFunctions plain_path();
PathFunctions portable_path();
PathFunctions sse2_path();
PathFunctions avx2_path();
PathFunctions avx512_path();
PathFunctions neon_path();

// One row of the list: a compiled path (its functions, asked of its lanes
// file only for the row taken, which keeps building the list to a few
// stores), what it needs of the CPU ("" when it runs on every CPU the build
// runs on), whether this CPU runs it, and the fewest coordinates for which
// the dispatch takes it.
struct LanePath {
  const char* name;
  PathFunctions (*functions)();
  const char* cpu_needs;
  bool runs_here;
  int32_t from_coordinates;
};

struct LanePathList {
  static constexpr int kCapacity = 8;
  LanePath rows[kCapacity];
  int count = 0;
  const LanePath* begin() const { return rows; }
  const LanePath* end() const { return rows + count; }
};

// Every compiled path, in the dispatch's order of preference (the plain loop
// last), with runs_here as `cpu` says. Built afresh on each call: no table of
// pointers in static data.
LanePathList lane_paths(const cpu::Features& cpu);

// The path expansion_value and expansion_norm take for a call over `d`
// coordinates and `kernel_values` kernel values, made now on this CPU: the
// first row that runs here and takes d. Below cpu::kWorthAskingFrom kernel
// values the CPU is not asked, and the first row every CPU runs is taken
// (the same bits).
PathFunctions selected_path(int32_t d, int64_t kernel_values);

// rbf_kernel.h's kernel matrices over a kernel-values path of one's choosing.
void kernel_matrix_columns_on(KernelValuesFn path, const double* a, int32_t d, int32_t m,
                              const double* b, int32_t j0, int32_t j1, double sigma, double* k);
void kernel_matrix_symmetric_columns_on(KernelValuesFn path, const double* a, int32_t d,
                                        int32_t m, int32_t j0, int32_t j1, double sigma,
                                        double* k);
void kernel_matrix_column_rows_on(KernelValuesFn path, const double* a, int32_t d, int32_t m,
                                  const double* b, int32_t j, int32_t i0, int32_t i1,
                                  double sigma, double* k);
void kernel_matrix_symmetric_column_rows_on(KernelValuesFn path, const double* a, int32_t d,
                                            int32_t m, int32_t j, int32_t i0, int32_t i1,
                                            double sigma, double* k);

}  // namespace paths
}  // namespace rbf

#endif
