// The kernel built with the correctly rounded exp, under its own namespace,
// beside the default build in one benchmark binary (exp_cost_bench.cpp).
#ifndef RBF_BENCH_EXP_COST_KERNEL_CR_H
#define RBF_BENCH_EXP_COST_KERNEL_CR_H

#include <cstdint>

namespace exp_cost_cr {

double expansion_value(const double* weights, const double* centers, int32_t d, int32_t n,
                       const double* x, double sigma);

}  // namespace exp_cost_cr

#endif
