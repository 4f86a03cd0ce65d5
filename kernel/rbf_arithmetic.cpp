// The ground floor: the arithmetic every path uses, one center at a time,
// exactly in the order rbf_kernel.h documents; the plain loops are the
// reference the lanes must match.
// Nothing here calls upward.
#include "rbf_compiler.h"

#include <cmath>
#include <cstddef>

#include "rbf_kernel.h"
#include "rbf_kernel_exp.h"
#include "rbf_pair_rows.h"
#include "rbf_plain_loops.h"

namespace rbf {
namespace {

// With no coordinates nothing is read, so every center may share offset 0;
// stepping by a negative d would form pointers before the array.
std::ptrdiff_t column_stride(int32_t d) { return d > 0 ? d : 0; }

}  // namespace

double squared_distance(const double* a, const double* b, int32_t d) {
  double s = 0.0;
  for (int32_t k = 0; k < d; ++k) {
    const double t = a[k] - b[k];
    double square = t * t;
    RBF_ROUNDED(square);
    s = s + square;
  }
  return s;
}

double gaussian_kernel(const double* a, const double* b, int32_t d, double sigma) {
  double divisor = sigma;
  RBF_OWN_DIVISOR(divisor);
  double u = squared_distance(a, b, d) / divisor;
  divisor = sigma;
  RBF_OWN_DIVISOR(divisor);
  u = u / divisor;
  RBF_ROUNDED(u);
  return kernel_exp(-u);
}

namespace plain {

// The plain loops of the operations of one file each (kernel/operation_<name>.inc).
#define RBF_OPERATION_PLAIN_LOOP_PART
#include "rbf_operation_files.inc"
#undef RBF_OPERATION_PLAIN_LOOP_PART

}  // namespace plain
}  // namespace rbf
