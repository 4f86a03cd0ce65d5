// K = rbfgram(A, B, sigma): the m x n kernel matrix of the columns of A
// (d x m) against those of B (d x n), K(i, j) with the bits of
// rbfpair(A(:, i), B(:, j), sigma).
#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"
#define RBF_DECLARATION "rbfgram.decl"
#include "declared.h"

namespace g = rbf::gateway;
using namespace declared;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const g::Arguments args = g::read_arguments(kDeclaration, nlhs, nrhs, prhs);
  const double* a = args.data[A];
  const double* b = args.data[B];
  const double sigma = args.value[declared::sigma];
  const int32_t m = args.columns[A], d = args.rows[A], n = args.columns[B];
  // Every offset into A, B and K is formed in 64 bits by the kernel, so no
  // element count is limited here: only the counts of rows and columns, and
  // the result's bytes.
  double* k = g::declared_result(kDeclaration, args, nlhs, plhs, 0);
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
