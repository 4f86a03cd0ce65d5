// f = rbfevalpoints(weights, centers, X, count, sigma): the value of the
// kernel expansion over the first min(count, columns) columns of centers at
// every column of X, each with the bits rbfeval gives for that column.
#include <algorithm>

#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"

namespace g = rbf::gateway;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  static const char kName[] = "rbfevalpoints";
  g::check_arity(nlhs, nrhs, 5, " 5 inputs required.");

  const g::Expansion e = g::expansion_arguments(kName, prhs, "X");
  // X's own element offsets are 64-bit in the kernel: only its columns,
  // which count the result's values, are held to 32 bits.
  const int32_t m = g::column_count(kName, prhs[2], "X");
  g::require_rows(kName, prhs[2], "X", e.d, "centers");

  const int32_t n = e.capped_count();
  if (n >= 1) g::require_values(kName, prhs[0], "weights", n, "the terms in use");

  double* values = g::return_row(kName, plhs, m, "the columns of 'X'");
  // The m*n (point, center) pairs point after point; with no terms there are
  // none, and every value is +0, written in chunks like the values (the
  // host leaves the result uninitialised).
  if (n <= 0) {
    g::in_interruptible_chunks(kName, m, 0, [&](int64_t first, int64_t last) {
      std::fill(values + first, values + last, 0.0);
    });
    return;
  }
  g::in_interruptible_chunks(kName, int64_t{m} * n, e.d, [&](int64_t first, int64_t last) {
    rbf::expansion_value_at_points_terms(e.weights, e.centers, e.d, n, e.points, first, last,
                                         e.sigma, values);
  });
}
