// f = rbfeval(weights, centers, x, count, sigma): the value at x of the
// kernel expansion over the first min(count, columns) columns of centers.
#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"

namespace g = rbf::gateway;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  static const char kName[] = "rbfeval";
  g::check_arity(nlhs, nrhs, 5, " 5 inputs required.");

  const double* weights = g::real_double_data(kName, prhs[0], "weights");
  const double* centers = g::real_double_data(kName, prhs[1], "centers");
  const double* x = g::real_double_data(kName, prhs[2], "x");
  const int32_t count = g::count_from_scalar(g::scalar_value(kName, prhs[3], "count"));
  const double sigma = g::scalar_value(kName, prhs[4], "sigma");
  const int32_t columns = g::column_count(kName, prhs[1], "centers");
  const int32_t d = g::row_count(kName, prhs[1], "centers");
  g::check_element_count(kName, prhs[1], "centers");

  const int32_t n = count < columns ? count : columns;
  if (n >= 1) {
    g::require_values(kName, prhs[2], "x", d, "the row count of 'centers'");
    g::require_values(kName, prhs[0], "weights", n, "the terms in use");
  }

  double sum = 0.0;
  g::in_interruptible_chunks(kName, n > 0 ? n : 0, d, [&](int64_t first, int64_t last) {
    sum = rbf::expansion_value_terms(weights, centers, d, static_cast<int32_t>(first),
                                     static_cast<int32_t>(last), x, sigma, sum);
  });
  g::return_scalar(plhs, sum);
}
