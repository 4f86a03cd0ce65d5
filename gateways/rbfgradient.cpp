// [G, F] = rbfgradient(weights, centers, X, count, sigma): the gradient of
// the kernel expansion over the first min(count, columns) columns of centers
// at every column of X (d x m), and optionally its values there, each with
// the bits rbfevalpoints gives.
#include <algorithm>

#define RBF_DECLARATION "rbfgradient.decl"
#include "gateway.h"

namespace {

template <typename Run>
void work(const rbf::gateway::Arguments& a, double* const results[], Run& run) {
  const int32_t d = a.rows[centers], m = a.columns[X], n = a.terms;
  double *gradients = results[0], *values = results[1];
  // The m*n (point, center) pairs point after point; with no terms there are
  // none, and every gradient and value is +0, written in chunks like the
  // values (the host may leave the results uninitialised).
  if (n <= 0) {
    run.in_chunks(m, d, [&](int64_t first, int64_t last) {
      std::fill(gradients + first * d, gradients + last * d, 0.0);
      if (values != nullptr) std::fill(values + first, values + last, 0.0);
    });
    return;
  }
  run.in_chunks(int64_t{m} * n, d, [&](int64_t first, int64_t last) {
    rbf::expansion_gradient_at_points_terms(a.data[weights], a.data[centers], d, n, a.data[X],
                                            first, last, a.value[sigma], gradients, values);
  });
}

}  // namespace

RBF_GATEWAY(work)
