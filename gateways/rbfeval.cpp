// f = rbfeval(weights, centers, x, count, sigma): the value at x of the
// kernel expansion over the first min(count, columns) columns of centers.
#include "../kernel/rbf_kernel.h"
#include "mex_frame.h"
#define RBF_DECLARATION "rbfeval.decl"
#include "declared.h"

namespace g = rbf::gateway;
using namespace declared;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const g::Arguments a = g::read_arguments(kDeclaration, nlhs, nrhs, prhs);
  const int32_t d = a.rows[centers], n = a.terms;
  double sum = 0.0;
  g::in_interruptible_chunks(kName, n > 0 ? n : 0, d, [&](int64_t first, int64_t last) {
    sum = rbf::expansion_value_terms(a.data[weights], a.data[centers], d,
                                     static_cast<int32_t>(first), static_cast<int32_t>(last),
                                     a.data[x], a.value[sigma], sum);
  });
  g::return_scalar(plhs, sum);
}
