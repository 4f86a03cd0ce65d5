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
  // element count is limited here: only the counts of rows and columns.
  double* k = g::return_matrix(plhs, m, n);
  // B is the very array A (rbfgram(A, A, s)): each pair once, mirrored.
  if (b == a && n == m) {
    rbf::kernel_matrix_symmetric_columns(a, d, m, 0, n, sigma, k);
  } else {
    rbf::kernel_matrix_columns(a, d, m, b, 0, n, sigma, k);
  }
}
