// K = rbfgram(A, B, sigma): the m x n kernel matrix of the columns of A
// (d x m) against those of B (d x n), K(i, j) with the bits of
// rbfpair(A(:, i), B(:, j), sigma).
#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"

namespace g = rbf::gateway;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  static const char kName[] = "rbfgram";
  g::check_arity(nlhs, nrhs, 3, " 3 inputs required.");

  const double* a = g::real_double_data(kName, prhs[0], "A");
  const double* b = g::real_double_data(kName, prhs[1], "B");
  const double sigma = g::scalar_value(kName, prhs[2], "sigma");
  const int32_t m = g::column_count(kName, prhs[0], "A");
  const int32_t d = g::row_count(kName, prhs[0], "A");
  const int32_t n = g::column_count(kName, prhs[1], "B");
  g::require_rows(kName, prhs[1], "B", d, "A");

  // Every offset into A, B and K is formed in 64 bits by the kernel, so no
  // element count is limited here: only the counts of rows and columns, and
  // the result's bytes.
  double* k = g::return_matrix(kName, plhs, m, n, "the columns of 'A' by those of 'B'");
  // In chunks of whole columns, or of rows within a column where a column is
  // longer than a chunk, the host asked between them: pieces in order give
  // the whole matrix's bits in either form. B the very array A
  // (rbfgram(A, A, s)): each pair once, mirrored.
  const bool symmetric = b == a && n == m;
  g::in_interruptible_columns(
      kName, n, m, symmetric, d,
      [&](int64_t first, int64_t last) {
        const int32_t j0 = static_cast<int32_t>(first), j1 = static_cast<int32_t>(last);
        if (symmetric) {
          rbf::kernel_matrix_symmetric_columns(a, d, m, j0, j1, sigma, k);
        } else {
          rbf::kernel_matrix_columns(a, d, m, b, j0, j1, sigma, k);
        }
      },
      [&](int64_t column, int64_t first, int64_t last) {
        const int32_t j = static_cast<int32_t>(column);
        const int32_t i0 = static_cast<int32_t>(first), i1 = static_cast<int32_t>(last);
        if (symmetric) {
          rbf::kernel_matrix_symmetric_column_rows(a, d, m, j, i0, i1, sigma, k);
        } else {
          rbf::kernel_matrix_column_rows(a, d, m, b, j, i0, i1, sigma, k);
        }
      });
}
