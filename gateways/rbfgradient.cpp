// [G, F] = rbfgradient(weights, centers, X, count, sigma): the gradient of
// the kernel expansion over the first min(count, columns) columns of centers
// at every column of X (d x m), and optionally its values there, each with
// the bits rbfevalpoints gives.
#include <algorithm>

#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"
#define RBF_DECLARATION "rbfgradient.decl"
#include "declared.h"

namespace g = rbf::gateway;
using namespace declared;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const g::Arguments a = g::read_arguments(kDeclaration, nlhs, nrhs, prhs);
  const int32_t d = a.rows[centers], m = a.columns[X], n = a.terms;
  double* gradients = g::declared_result(kDeclaration, a, nlhs, plhs, 0);
  double* values = g::declared_result(kDeclaration, a, nlhs, plhs, 1);
  // The m*n (point, center) pairs point after point; with no terms there are
  // none, and every gradient and value is +0, written in chunks like the
  // values (the host leaves the results uninitialised).
  if (n <= 0) {
    g::in_interruptible_chunks(kName, m, d, [&](int64_t first, int64_t last) {
      std::fill(gradients + first * d, gradients + last * d, 0.0);
      if (values != nullptr) std::fill(values + first, values + last, 0.0);
    });
    return;
  }
  g::in_interruptible_chunks(kName, int64_t{m} * n, d, [&](int64_t first, int64_t last) {
    rbf::expansion_gradient_at_points_terms(a.data[weights], a.data[centers], d, n, a.data[X],
                                            first, last, a.value[sigma], gradients, values);
  });
}
