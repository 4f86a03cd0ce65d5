// Kernel matrices: each column is one pass of a kernel-values path over the
// columns of A against one column of B, so every entry has the bits of
// gaussian_kernel(A(:, i), B(:, j)).
#include "rbf_compiler.h"

#include <cstddef>
#include <cstdint>

#include "rbf_gram.h"
#include "rbf_kernel.h"
#include "rbf_lane_paths.h"

namespace rbf {
namespace paths {
namespace {

// The paths address their centers with 32-bit offsets, so the columns of A
// go to them in slabs of fewer than 2^31 elements; A itself, B and K are
// addressed here with 64-bit offsets.
void column_of_kernel_values(const Path& path, const double* a, int32_t d, int32_t rows,
                             const double* x, double sigma, double* out) {
  const int32_t slab = d > 0 ? INT32_MAX / d : rows;
  const std::ptrdiff_t stride = d > 0 ? d : 0;
  for (int32_t i = 0; i < rows; i += slab) {
    const int32_t count = rows - i < slab ? rows - i : slab;
    path.kernel_values(a + i * stride, d, count, x, sigma, out + i);
  }
}

}  // namespace

void kernel_matrix_columns_on(const Path& path, const double* a, int32_t d, int32_t m,
                              const double* b, int32_t j0, int32_t j1, double sigma, double* k) {
  if (m <= 0) return;  // no rows: nothing to do in any of the (up to 2^31) columns
  const std::ptrdiff_t stride = d > 0 ? d : 0;
  for (int32_t j = j0; j < j1; ++j) {
    column_of_kernel_values(path, a, d, m, b + j * stride, sigma,
                            k + static_cast<std::ptrdiff_t>(j) * m);
  }
}

void kernel_matrix_column_rows_on(const Path& path, const double* a, int32_t d, int32_t m,
                                  const double* b, int32_t j, int32_t i0, int32_t i1,
                                  double sigma, double* k) {
  const std::ptrdiff_t stride = d > 0 ? d : 0;
  if (i1 <= i0) return;
  column_of_kernel_values(path, a + i0 * stride, d, i1 - i0, b + j * stride, sigma,
                          k + static_cast<std::ptrdiff_t>(j) * m + i0);
}

void kernel_matrix_symmetric_column_rows_on(const Path& path, const double* a, int32_t d,
                                            int32_t m, int32_t j, int32_t i0, int32_t i1,
                                            double sigma, double* k) {
  if (i0 < j) i0 = j;
  kernel_matrix_column_rows_on(path, a, d, m, a, j, i0, i1, sigma, k);
  const std::ptrdiff_t rows = m;
  const double* from = k + j * rows;
  for (int32_t i = i0 > j ? i0 : j + 1; i < i1; ++i) k[i * rows + j] = from[i];
}

// Column j's rows j..m-1 are computed (A(:, i) against A(:, j), as in the
// general case) and copied into row j of the columns after it, since
// (a - b)^2 and (b - a)^2 have the same bits. Columns go in panels of a few,
// copied while the panel is still in the cache: each later column then
// receives a short run of rows from lines that consecutive columns share.
void kernel_matrix_symmetric_columns_on(const Path& path, const double* a, int32_t d,
                                        int32_t m, int32_t j0, int32_t j1, double sigma,
                                        double* k) {
  const std::ptrdiff_t stride = d > 0 ? d : 0;
  const std::ptrdiff_t rows = m;
  // 32 columns, the best of the panel widths measured (doc/performance.md).
  constexpr int32_t kPanel = 32;
  for (int32_t p0 = j0; p0 < j1; p0 += kPanel) {
    const int32_t p1 = j1 - p0 < kPanel ? j1 : p0 + kPanel;
    for (int32_t j = p0; j < p1; ++j) {
      const double* column = a + j * stride;
      column_of_kernel_values(path, column, d, m - j, column, sigma, k + j * rows + j);
    }
    for (int32_t i = p0 + 1; i < m; ++i) {
      double* to = k + i * rows;
      const int32_t j_end = i < p1 ? i : p1;
      for (int32_t j = p0; j < j_end; ++j) to[j] = k[j * rows + i];
    }
  }
}

}  // namespace paths

// The path is chosen once for the whole range, by the kernel values it holds
// and the length of its rows: a column's m, or a piece's i1 - i0.
void kernel_matrix_columns(const double* a, int32_t d, int32_t m, const double* b, int32_t j0,
                           int32_t j1, double sigma, double* k) {
  const int64_t values = j1 > j0 ? int64_t{m} * (j1 - j0) : 0;
  paths::kernel_matrix_columns_on(paths::selected_path(d, m, values), a, d, m, b, j0,
                                  j1, sigma, k);
}

void kernel_matrix_column_rows(const double* a, int32_t d, int32_t m, const double* b, int32_t j,
                               int32_t i0, int32_t i1, double sigma, double* k) {
  const int64_t values = i1 > i0 ? i1 - i0 : 0;
  paths::kernel_matrix_column_rows_on(paths::selected_path(d, values, values), a, d, m, b, j,
                                      i0, i1, sigma, k);
}

void kernel_matrix_symmetric_column_rows(const double* a, int32_t d, int32_t m, int32_t j,
                                         int32_t i0, int32_t i1, double sigma, double* k) {
  const int64_t values = i1 > i0 ? i1 - i0 : 0;
  paths::kernel_matrix_symmetric_column_rows_on(paths::selected_path(d, values, values), a,
                                                d, m, j, i0, i1, sigma, k);
}

void kernel_matrix_symmetric_columns(const double* a, int32_t d, int32_t m, int32_t j0,
                                     int32_t j1, double sigma, double* k) {
  const int64_t values = j1 > j0 ? int64_t{m} * (j1 - j0) : 0;
  paths::kernel_matrix_symmetric_columns_on(paths::selected_path(d, m, values), a, d,
                                            m, j0, j1, sigma, k);
}

}  // namespace rbf
