// f = rbfeval(weights, centers, x, count, sigma): the value at x of the
// kernel expansion over the first min(count, columns) columns of centers.
#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"

namespace g = rbf::gateway;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  static const char kName[] = "rbfeval";
  g::check_arity(nlhs, nrhs, 5, " 5 inputs required.");

  const g::Expansion e = g::expansion_arguments(kName, prhs, "x");
  const int32_t n = e.capped_count();
  if (n >= 1) {
    g::require_values(kName, prhs[2], "x", e.d, "the row count of 'centers'");
    g::require_values(kName, prhs[0], "weights", n, "the terms in use");
  }

  double sum = 0.0;
  g::in_interruptible_chunks(kName, n > 0 ? n : 0, e.d, [&](int64_t first, int64_t last) {
    sum = rbf::expansion_value_terms(e.weights, e.centers, e.d, static_cast<int32_t>(first),
                                     static_cast<int32_t>(last), e.points, e.sigma, sum);
  });
  g::return_scalar(plhs, sum);
}
