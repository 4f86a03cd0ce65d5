// k = rbfpair(x, y, sigma): the Gaussian kernel of two points. The rows of x
// set the dimension d (only its first column is used); the first d values of
// y, in storage order, are the second point.
#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"

namespace g = rbf::gateway;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  static const char kName[] = "rbfpair";
  g::check_arity(nlhs, nrhs, 3, " 3 inputs required.");

  const double* x = g::real_double_data(kName, prhs[0], "x");
  const double* y = g::real_double_data(kName, prhs[1], "y");
  const double sigma = g::scalar_value(kName, prhs[2], "sigma");
  const int32_t d = g::row_count(kName, prhs[0], "x");
  g::require_values(kName, prhs[0], "x", d, "its row count");
  g::require_values(kName, prhs[1], "y", d, "the row count of 'x'");

  g::return_scalar(plhs, g::in_default_fp([&] { return rbf::gaussian_kernel(x, y, d, sigma); }));
}
