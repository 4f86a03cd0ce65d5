// The ground floor: the arithmetic every path uses, one center at a time,
// exactly in the order rbf_kernel.h documents. The lanes' scalar tails call
// gaussian_kernel; the plain loops are the reference the lanes must match.
// Nothing here calls upward.
#include "rbf_compiler.h"

#include <cmath>

#include "rbf_kernel.h"
#include "rbf_kernel_paths.h"

namespace rbf {
namespace {

// With no coordinates nothing is read, so every center may share offset 0;
// stepping by a negative d would form pointers before the array.
int32_t column_stride(int32_t d) { return d > 0 ? d : 0; }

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
  return std::exp(-u);
}

namespace paths {

double expansion_value_plain(const double* weights, const double* centers, int32_t d,
                             int32_t n, const double* x, double sigma) {
  double f = 0.0;
  const int32_t stride = column_stride(d);
  int32_t offset = 0;
  for (int32_t i = 0; i < n; ++i) {
    double term = gaussian_kernel(centers + offset, x, d, sigma) * weights[i];
    RBF_ROUNDED(term);
    f = f + term;
    offset += stride;
  }
  return f;
}

double expansion_norm_plain(const double* weights, const double* centers, int32_t d,
                            int32_t n, double sigma) {
  double total = 0.0;
  const int32_t stride = column_stride(d);
  int32_t offset_i = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double wi = weights[i];
    int32_t offset_j = 0;
    for (int32_t j = 0; j < n; ++j) {
      const double kv = gaussian_kernel(centers + offset_i, centers + offset_j, d, sigma);
      double term = kv * (wi * weights[j]);
      RBF_ROUNDED(term);
      total = total + term;
      offset_j += stride;
    }
    offset_i += stride;
  }
  return std::sqrt(total);
}

void kernel_values_plain(const double* centers, int32_t d, int32_t n, const double* x,
                         double sigma, double* values) {
  const int32_t stride = column_stride(d);
  int32_t offset = 0;
  for (int32_t i = 0; i < n; ++i) {
    values[i] = gaussian_kernel(centers + offset, x, d, sigma);
    offset += stride;
  }
}

PathFunctions plain_path() {
  return {"plain", 1, expansion_value_plain, expansion_norm_plain, kernel_values_plain};
}

}  // namespace paths
}  // namespace rbf
