// r = rbfmagnitude(weights, centers, count, sigma): the norm, in the kernel's
// reproducing Hilbert space, of the expansion over the first count columns.
// The count is not capped: one beyond the columns is refused, so a caller's
// bookkeeping error shows instead of being hidden.
#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"

namespace g = rbf::gateway;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  static const char kName[] = "rbfmagnitude";
  g::check_arity(nlhs, nrhs, 4, " 4 inputs required.");

  const g::Expansion e = g::expansion_arguments(kName, prhs, nullptr);
  const int32_t n = e.count;
  if (n > e.columns) {
    g::refuse(kName, "countTooLarge",
              "Argument 'count' asks for %d term%s but 'centers' has %d column%s.",
              static_cast<int>(n), g::plural(n), static_cast<int>(e.columns), g::plural(e.columns));
  }
  g::require_values(kName, prhs[0], "weights", n, "the terms in use");

  // The n*n pairs in the norm's order, row after row.
  double total = 0.0;
  g::in_interruptible_chunks(kName, n > 0 ? int64_t{n} * n : 0, e.d,
                             [&](int64_t first, int64_t last) {
                               total = rbf::expansion_norm_terms(e.weights, e.centers, e.d, n,
                                                                 first, last, e.sigma, total);
                             });
  g::return_scalar(plhs, g::in_default_fp([&] { return rbf::norm_from_total(total); }));
}
