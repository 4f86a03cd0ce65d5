// Test-only plug-in for bench/octave_result_cost.m: the host's cost of a
// plug-in's result, without any arithmetic.
//   R = result_only(m, n, mode)
// returns an m x n double matrix made as mode says:
//   0  mxCreateUninitNumericMatrix, nothing written (what every plug-in makes)
//   1  mxCreateDoubleMatrix (zeroed by the host), nothing written
//   2  as 0, then one write per 4 KiB page: the first-touch faults the
//      kernel's block loop otherwise takes
//   3  as 2, the pages first advised as the gateways advise them
//      (gateways/result_pages.h)
// Modes 0 and 1 return whatever the host's memory held: a bench's timing
// only, never for its values.
#include <cstddef>
#include <cstdint>

#include "mex.h"
#include "result_pages.h"

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  if (nrhs != 3) mexErrMsgIdAndTxt("result_only:tooShort", "Expected m, n and mode, not %d arguments.", nrhs);
  const double m = mxGetScalar(prhs[0]), n = mxGetScalar(prhs[1]), mode = mxGetScalar(prhs[2]);
  // At most 2^15 x 2^15 (8 GiB): a bench's sizes, bounded.
  if (!(m >= 0 && m <= 32768 && n >= 0 && n <= 32768)) {
    mexErrMsgIdAndTxt("result_only:tooLarge", "m and n must be 0 to 32768, not %g and %g.", m, n);
  }
  const std::size_t rows = static_cast<std::size_t>(m), columns = static_cast<std::size_t>(n);
  if (mode == 1) {
    plhs[0] = mxCreateDoubleMatrix(rows, columns, mxREAL);
    return;
  }
  plhs[0] = mxCreateUninitNumericMatrix(rows, columns, mxDOUBLE_CLASS, mxREAL);
  double* data = mxGetPr(plhs[0]);
  const std::size_t count = rows * columns;
  if (mode == 3) rbf::gateway::advise_result_pages(data, count * sizeof(double));
  if (mode == 2 || mode == 3) {
    for (std::size_t i = 0; i < count; i += 4096 / sizeof(double)) data[i] = 0.0;
  }
}
