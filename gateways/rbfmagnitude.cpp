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

  const double* weights = g::real_double_data(kName, prhs[0], "weights");
  const double* centers = g::real_double_data(kName, prhs[1], "centers");
  const int32_t n = g::count_from_scalar(g::scalar_value(kName, prhs[2], "count"));
  const double sigma = g::scalar_value(kName, prhs[3], "sigma");
  const int32_t d = g::row_count(kName, prhs[1], "centers");
  const int32_t columns = g::column_count(kName, prhs[1], "centers");
  g::check_element_count(kName, prhs[1], "centers");

  if (n > columns) {
    g::refuse(kName, "countTooLarge",
              "Argument 'count' asks for %d term%s but 'centers' has %d column%s.",
              static_cast<int>(n), g::plural(n), static_cast<int>(columns), g::plural(columns));
  }
  g::require_values(kName, prhs[0], "weights", n, "the terms in use");

  // The n*n pairs in the norm's order, row after row.
  double total = 0.0;
  g::in_interruptible_chunks(kName, n > 0 ? int64_t{n} * n : 0, d,
                             [&](int64_t first, int64_t last) {
                               total = rbf::expansion_norm_terms(weights, centers, d, n, first,
                                                                 last, sigma, total);
                             });
  g::return_scalar(plhs, g::in_default_fp([&] { return rbf::norm_from_total(total); }));
}
