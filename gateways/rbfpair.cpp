// k = rbfpair(x, y, sigma): the Gaussian kernel of two points. The rows of x
// set the dimension d (only its first column is used); the first d values of
// y, in storage order, are the second point.
#define RBF_DECLARATION "rbfpair.decl"
#include "gateway.h"

namespace {

template <typename Run>
void work(const rbf::gateway::Arguments& a, double* const results[], Run& run) {
  *results[0] = run.in_default_fp(
      [&] { return rbf::gaussian_kernel(a.data[x], a.data[y], a.rows[x], a.value[sigma]); });
}

}  // namespace

RBF_GATEWAY(work)
