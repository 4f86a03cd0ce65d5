// [G, F] = rbfgradient(weights, centers, X, count, sigma): the gradient of
// the kernel expansion over the first min(count, columns) columns of centers
// at every column of X (d x m), and optionally its values there, each with
// the bits rbfevalpoints gives.
#include <algorithm>

#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"

namespace g = rbf::gateway;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  static const char kName[] = "rbfgradient";
  g::check_arity(nlhs, nrhs, 5, " 5 inputs required.", 2);

  const g::Expansion e = g::expansion_arguments(kName, prhs, "X");
  const int32_t m = g::column_count(kName, prhs[2], "X");
  g::require_rows(kName, prhs[2], "X", e.d, "centers");

  const int32_t n = e.capped_count();
  if (n >= 1) g::require_values(kName, prhs[0], "weights", n, "the terms in use");

  double* gradients =
      g::return_matrix(kName, plhs, e.d, m, "the rows of 'centers' by the columns of 'X'");
  double* values = g::return_row_if_asked(kName, nlhs, plhs, 1, m, "the columns of 'X'");
  // The m*n (point, center) pairs point after point; with no terms there are
  // none, and every gradient and value is +0, written in chunks like the
  // values (the host leaves the results uninitialised).
  if (n <= 0) {
    g::in_interruptible_chunks(kName, m, e.d, [&](int64_t first, int64_t last) {
      std::fill(gradients + first * e.d, gradients + last * e.d, 0.0);
      if (values != nullptr) std::fill(values + first, values + last, 0.0);
    });
    return;
  }
  g::in_interruptible_chunks(kName, int64_t{m} * n, e.d, [&](int64_t first, int64_t last) {
    rbf::expansion_gradient_at_points_terms(e.weights, e.centers, e.d, n, e.points, first, last,
                                            e.sigma, gradients, values);
  });
}
