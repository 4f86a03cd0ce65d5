// k = rbfpair(x, y, sigma): the Gaussian kernel of two points. The rows of x
// set the dimension d (only its first column is used); the first d values of
// y, in storage order, are the second point.
#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"
#define RBF_DECLARATION "rbfpair.decl"
#include "declared.h"

namespace g = rbf::gateway;
using namespace declared;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const g::Arguments a = g::read_arguments(kDeclaration, nlhs, nrhs, prhs);
  g::return_scalar(plhs, g::in_default_fp([&] {
                     return rbf::gaussian_kernel(a.data[x], a.data[y], a.rows[x], a.value[sigma]);
                   }));
}
