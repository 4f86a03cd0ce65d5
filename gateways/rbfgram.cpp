// K = rbfgram(A, B, sigma): the m x n kernel matrix of the columns of A
// (d x m) against those of B (d x n), K(i, j) with the bits of
// rbfpair(A(:, i), B(:, j), sigma). Every offset into A, B and K is formed
// in 64 bits by the kernel, so no element count is limited here: only the
// counts of rows and columns, and the result's bytes.
#define RBF_DECLARATION "rbfgram.decl"
#include "gateway.h"

namespace {

template <typename Run>
void work(const rbf::gateway::Arguments& args, double* const results[], Run& run) {
  const double *a = args.data[A], *b = args.data[B];
  const double s = args.value[sigma];
  const int32_t m = args.columns[A], d = args.rows[A], n = args.columns[B];
  double* k = results[0];
  // In chunks of whole columns, or of rows within a column where a column is
  // longer than a chunk: pieces in order give the whole matrix's bits in
  // either form. B the very array A (rbfgram(A, A, s)): each pair once, mirrored.
  const bool symmetric = b == a && n == m;
  run.in_columns(
      n, m, symmetric, d,
      [&](int64_t first, int64_t last) {
        const int32_t j0 = static_cast<int32_t>(first), j1 = static_cast<int32_t>(last);
        if (symmetric) {
          rbf::kernel_matrix_symmetric_columns(a, d, m, j0, j1, s, k);
        } else {
          rbf::kernel_matrix_columns(a, d, m, b, j0, j1, s, k);
        }
      },
      [&](int64_t column, int64_t first, int64_t last) {
        const int32_t j = static_cast<int32_t>(column);
        const int32_t i0 = static_cast<int32_t>(first), i1 = static_cast<int32_t>(last);
        if (symmetric) {
          rbf::kernel_matrix_symmetric_column_rows(a, d, m, j, i0, i1, s, k);
        } else {
          rbf::kernel_matrix_column_rows(a, d, m, b, j, i0, i1, s, k);
        }
      });
}

}  // namespace

RBF_GATEWAY(work)
