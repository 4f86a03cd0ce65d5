// The top floor: the one list of lane paths, the choice among them per call,
// and rbf_kernel.h's expansions, which take that choice.
#include "rbf_compiler.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "rbf_cpu_features.h"
#include "rbf_kernel.h"
#include "rbf_lane_paths.h"
#include "rbf_pair_rows.h"
#include "rbf_plain_loops.h"

// The plain loop's row: every build, every CPU, every call.
RBF_LANE_PATH(plain, "", 0)

namespace rbf {
namespace paths {

// Each lane set's row as its lanes file states it, in order of preference;
// a new lane set adds its row in its place. Rows of lane sets the build does
// not hold have no functions and are left out.
LanePathList lane_paths(const cpu::Features& found) {
  LanePathList list;
  for (const LanePath& row : {avx512_row(found), avx2_row(found), sse2_row(found), neon_row(found),
                              portable_row(found), plain_row(found)}) {
    if (row.functions != nullptr) list.rows[list.count++] = row;
  }
  return list;
}

PathFunctions selected_path(int32_t d, int64_t kernel_values) {
  const cpu::Features cpu =
      kernel_values >= cpu::kWorthAskingFrom ? cpu::features() : cpu::Features{};
  for (const LanePath& path : lane_paths(cpu)) {
    if (path.runs_here && d >= path.from_coordinates) return path.functions();
  }
  return plain_path();  // not reached: the plain loop's row takes every call
}

}  // namespace paths

double expansion_value(const double* weights, const double* centers, int32_t d,
                       int32_t n, const double* x, double sigma) {
  return paths::selected_path(d, n).value(weights, centers, d, n, x, sigma);
}

double expansion_norm(const double* weights, const double* centers, int32_t d,
                      int32_t n, double sigma) {
  return paths::selected_path(d, int64_t{n} * n).norm(weights, centers, d, n, sigma);
}

namespace {

// The size a piece of kernel values of d coordinates is chosen by. The
// pieces of a chunked call at many coordinates hold few kernel values, each
// worth many at the few coordinates where kWorthAskingFrom was measured: one
// of d coordinates counts as (d + 16) / 18 of them (its exp costs about as
// much as 16 coordinates), so that such pieces still take the widest lanes.
int64_t piece_size(int32_t d, int64_t first, int64_t last) {
  const int64_t values = last > first ? last - first : 0;
  if (values >= cpu::kWorthAskingFrom) return values;
  const int64_t weight = ((d > 0 ? d : 0) + 16) / 18;
  return weight > 1 ? values * weight : values;
}

}  // namespace

double expansion_value_terms(const double* weights, const double* centers, int32_t d,
                             int32_t j0, int32_t j1, const double* x, double sigma, double sum) {
  return paths::selected_path(d, piece_size(d, j0, j1))
      .value_terms(weights, centers, d, j0, j1, x, sigma, sum);
}

double expansion_norm_terms(const double* weights, const double* centers, int32_t d,
                            int32_t n, int64_t p0, int64_t p1, double sigma, double total) {
  return paths::selected_path(d, piece_size(d, p0, p1))
      .norm_terms(weights, centers, d, n, p0, p1, sigma, total);
}

double norm_from_total(double total) { return std::sqrt(total); }

// The path is chosen once for each piece; every point then runs the same
// center-lane loop that rbfeval's single point runs, so each value has its
// bits.
void expansion_value_at_points_terms(const double* weights, const double* centers, int32_t d,
                                     int32_t n, const double* points, int64_t p0, int64_t p1,
                                     double sigma, double* values) {
  const paths::ValueTermsFn terms = paths::selected_path(d, piece_size(d, p0, p1)).value_terms;
  const std::ptrdiff_t stride = d > 0 ? d : 0;
  over_rows_of_pairs(n, p0, p1, 0.0, [=](double, int32_t j, int32_t i0, int32_t i1) {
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
