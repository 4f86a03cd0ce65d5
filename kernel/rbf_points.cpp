// The expansion at many points in one call.
#include "rbf_compiler.h"

#include <cstddef>
#include <cstdint>

#include "rbf_kernel.h"
#include "rbf_kernel_paths.h"

namespace rbf {

// The path is chosen once for the whole call; every point then runs the
// same center-lane loop that rbfeval's single point runs, so each value has
// its bits.
void expansion_value_at_points(const double* weights, const double* centers, int32_t d,
                               int32_t n, const double* points, int32_t m, double sigma,
                               double* values) {
  if (n <= 0) {
    for (int32_t j = 0; j < m; ++j) values[j] = 0.0;
    return;
  }
  const paths::ValueFn value = paths::selected_value_path();
  const std::ptrdiff_t stride = d > 0 ? d : 0;
  const double* point = points;
  for (int32_t j = 0; j < m; ++j, point += stride) {
    values[j] = value(weights, centers, d, n, point, sigma);
  }
}

}  // namespace rbf
