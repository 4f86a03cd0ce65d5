// K = rbfpairs(X, Y, sigma): the 1 x m row of kernel values of the column
// pairs of X and Y (both d x m), K(j) with the bits of
// rbfpair(X(:, j), Y(:, j), sigma). The kernel forms every offset into X and
// Y in 64 bits: only the counts of rows and columns are held to 32 bits.
#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"
#define RBF_DECLARATION "rbfpairs.decl"
#include "declared.h"

namespace g = rbf::gateway;
using namespace declared;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const g::Arguments a = g::read_arguments(kDeclaration, nlhs, nrhs, prhs);
  const int32_t d = a.rows[X], m = a.columns[X];
  double* values = g::declared_result(kDeclaration, a, nlhs, plhs, 0);
  g::in_interruptible_chunks(kName, m, d, [&](int64_t first, int64_t last) {
    rbf::kernel_column_pairs(a.data[X], a.data[Y], d, first, last, a.value[sigma], values);
  });
}
