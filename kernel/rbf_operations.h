// The kernel's operations, one line each: what every path (the plain loops,
// rbf_arithmetic.cpp, and every lane set, rbf_kernel_lanes.inc) defines under
// the same name in its own namespace. From this one list come each path's
// declarations (rbf_plain_loops.h, rbf_path.h), the dispatch's calls
// (rbf::paths::Path, a switch over the lane sets calling rbf::<set>::<name>
// directly) and a lane set's stand-ins where the build does not hold it.
// Adding an operation: its line here, its plain order beside the others and
// its body over the block algorithm.
#ifndef RBF_OPERATIONS_H
#define RBF_OPERATIONS_H

#include <cstdint>

// X(result, name, (parameters), (arguments)).
#define RBF_KERNEL_OPERATIONS(X)                                                                \
  X(double, expansion_value,                                                                    \
    (const double* weights, const double* centers, int32_t d, int32_t n, const double* x,       \
     double sigma),                                                                             \
    (weights, centers, d, n, x, sigma))                                                         \
  X(double, expansion_norm,                                                                     \
    (const double* weights, const double* centers, int32_t d, int32_t n, double sigma),        \
    (weights, centers, d, n, sigma))                                                            \
  /* The range forms of rbf_kernel.h (expansion_value_terms, expansion_norm_terms). */          \
  X(double, value_terms,                                                                        \
    (const double* weights, const double* centers, int32_t d, int32_t j0, int32_t j1,           \
     const double* x, double sigma, double sum),                                                \
    (weights, centers, d, j0, j1, x, sigma, sum))                                               \
  X(double, norm_terms,                                                                         \
    (const double* weights, const double* centers, int32_t d, int32_t n, int64_t p0,           \
     int64_t p1, double sigma, double total),                                                   \
    (weights, centers, d, n, p0, p1, sigma, total))                                             \
  /* values[i] = gaussian_kernel(center_i, x, d, sigma), i in 0..n-1: one column of a kernel    \
     matrix. */                                                                                 \
  X(void, kernel_values,                                                                        \
    (const double* centers, int32_t d, int32_t n, const double* x, double sigma,               \
     double* values),                                                                           \
    (centers, d, n, x, sigma, values))                                                          \
  /* The gradient's sums and value over centers j0..j1-1, in center order, continuing those     \
     given: t = weights[i] * kv; *value = *value + t; and for each coordinate r, sums[r] =      \
     sums[r] + t * (c_ir - x[r]), each operation rounded (expansion_gradient_at_points). */      \
  X(void, gradient_terms,                                                                       \
    (const double* weights, const double* centers, int32_t d, int32_t j0, int32_t j1,           \
     const double* x, double sigma, double* sums, double* value),                               \
    (weights, centers, d, j0, j1, x, sigma, sums, value))                                       \
  /* out[i] = the kernel's exp of args[i], i < count, as this path's blocks compute it (with    \
     the correctly rounded exp, its fast path in lanes): for the tests. */                      \
  X(void, kernel_exps, (const double* args, int32_t count, double* out), (args, count, out))    \
  /* The kernel's exp of one argument as the path calls it for the values its blocks leave. */  \
  X(double, scalar_kernel_exp, (double x), (x))                                                 \
  X(void, kernel_column_pairs,                                                                  \
    (const double* x, const double* y, int32_t d, int64_t j0, int64_t j1, double sigma,         \
     double* values),                                                                           \
    (x, y, d, j0, j1, sigma, values))

#define RBF_DECLARE_OPERATION(result, name, parameters, arguments) result name parameters;

// Each operation of a lane set the build does not hold: the plain loop's.
// Never taken (the set's row is left out of the list); they let the
// dispatch's switch name every lane set on every build.
#define RBF_OPERATION_BY_PLAIN_LOOP(result, name, parameters, arguments) \
  result name parameters { return ::rbf::plain::name arguments; }

#endif
