// Test-only plug-in: rbf_test_exp(X) is the kernel's exp (rbf_kernel_exp.h)
// of each element of the real double array X, so that the Octave tests'
// references use the exp the plug-ins under test were built with. Built by
// the CMake build with -DRBF_EXP=correctly_rounded only.
#include "mex.h"
#include "rbf_kernel_exp.h"

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  if (nrhs != 1 || !mxIsDouble(prhs[0]) || mxIsComplex(prhs[0]) || mxIsSparse(prhs[0])) {
    mexErrMsgIdAndTxt("rbf_test_exp:badArgument", "rbf_test_exp: expected one real double array");
  }
  const mwSize n = mxGetNumberOfElements(prhs[0]);
  plhs[0] = mxCreateNumericArray(mxGetNumberOfDimensions(prhs[0]), mxGetDimensions(prhs[0]),
                                 mxDOUBLE_CLASS, mxREAL);
  const double* x = mxGetPr(prhs[0]);
  double* y = mxGetPr(plhs[0]);
  for (mwSize i = 0; i < n; ++i) y[i] = rbf::kernel_exp(x[i]);
}
