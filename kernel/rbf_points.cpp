// The expansion at many points in one call.
#include "rbf_compiler.h"

#include <cstddef>
#include <cstdint>

#include "rbf_kernel.h"
#include "rbf_kernel_paths.h"

namespace rbf {

// The path is chosen once for each piece; every point then runs the same
// center-lane loop that rbfeval's single point runs, so each value has its
// bits.
void expansion_value_at_points_terms(const double* weights, const double* centers, int32_t d,
                                     int32_t n, const double* points, int64_t p0, int64_t p1,
                                     double sigma, double* values) {
  const paths::ValueTermsFn terms = paths::selected_value_terms_path();
  const std::ptrdiff_t stride = d > 0 ? d : 0;
  paths::over_rows_of_pairs(n, p0, p1, 0.0, [=](double, int32_t j, int32_t i0, int32_t i1) {
    const double start = i0 == 0 ? 0.0 : values[j];
    values[j] = terms(weights, centers, d, i0, i1, points + j * stride, sigma, start);
    return 0.0;
  });
}

void expansion_value_at_points(const double* weights, const double* centers, int32_t d,
                               int32_t n, const double* points, int32_t m, double sigma,
                               double* values) {
  if (n <= 0) {
    for (int32_t j = 0; j < m; ++j) values[j] = 0.0;
    return;
  }
  expansion_value_at_points_terms(weights, centers, d, n, points, 0, int64_t{m} * n, sigma,
                                  values);
}

}  // namespace rbf
