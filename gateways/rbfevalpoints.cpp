// f = rbfevalpoints(weights, centers, X, count, sigma): the value of the
// kernel expansion over the first min(count, columns) columns of centers at
// every column of X, each with the bits rbfeval gives for that column.
// X's own element offsets are 64-bit in the kernel: only its columns, which
// count the result's values, are held to 32 bits.
#include <algorithm>

#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"
#define RBF_DECLARATION "rbfevalpoints.decl"
#include "declared.h"

namespace g = rbf::gateway;
using namespace declared;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const g::Arguments a = g::read_arguments(kDeclaration, nlhs, nrhs, prhs);
  const int32_t d = a.rows[centers], m = a.columns[X], n = a.terms;
  double* values = g::declared_result(kDeclaration, a, nlhs, plhs, 0);
  // The m*n (point, center) pairs point after point; with no terms there are
  // none, and every value is +0, written in chunks like the values (the
  // host leaves the result uninitialised).
  if (n <= 0) {
    g::in_interruptible_chunks(kName, m, 0, [&](int64_t first, int64_t last) {
      std::fill(values + first, values + last, 0.0);
    });
    return;
  }
  g::in_interruptible_chunks(kName, int64_t{m} * n, d, [&](int64_t first, int64_t last) {
    rbf::expansion_value_at_points_terms(a.data[weights], a.data[centers], d, n, a.data[X], first,
                                         last, a.value[sigma], values);
  });
}
