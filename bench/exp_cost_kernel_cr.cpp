// Compiled with -Drbf=rbf_cr -DRBF_EXP_CORRECTLY_ROUNDED, like the second
// copy of the kernel it calls (bench/CMakeLists.txt).
#include "exp_cost_kernel_cr.h"

#include "rbf_kernel.h"

namespace exp_cost_cr {

double expansion_value(const double* weights, const double* centers, int32_t d, int32_t n,
                       const double* x, double sigma) {
  return rbf::expansion_value(weights, centers, d, n, x, sigma);
}

}  // namespace exp_cost_cr
