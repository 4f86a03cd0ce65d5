// The exp bound the benchmarks measure against: one libm exp per kernel
// value over the arguments the kernel hands exp, summed in order, the cost
// no exact implementation goes below except where exp's value is known.
#ifndef RBF_BENCH_EXP_BOUND_H
#define RBF_BENCH_EXP_BOUND_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rbf_kernel.h"

// The kernel's argument of exp for columns a and b of d coordinates.
inline double exp_argument(const double* a, const double* b, int32_t d, double sigma) {
  double u = rbf::squared_distance(a, b, d) / sigma;
  u = u / sigma;
  return -u;
}

// The arguments for every column i of `first` against every column j of
// `second`, i fastest: a kernel matrix's entries in column-major order.
inline std::vector<double> exp_arguments(const double* first, int32_t first_columns,
                                         const double* second, int32_t second_columns, int32_t d,
                                         double sigma) {
  std::vector<double> args;
  args.reserve(static_cast<std::size_t>(first_columns) * second_columns);
  for (int32_t j = 0; j < second_columns; ++j) {
    for (int32_t i = 0; i < first_columns; ++i) {
      args.push_back(exp_argument(first + static_cast<std::size_t>(i) * d,
                                  second + static_cast<std::size_t>(j) * d, d, sigma));
    }
  }
  return args;
}

inline double exp_bound(const std::vector<double>& args) {
  double sum = 0.0;
  for (double a : args) sum = sum + std::exp(a);
  return sum;
}

#endif
