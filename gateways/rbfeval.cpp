// f = rbfeval(weights, centers, x, count, sigma): the value at x of the
// kernel expansion over the first min(count, columns) columns of centers.
#define RBF_DECLARATION "rbfeval.decl"
#include "gateway.h"

namespace {

template <typename Run>
void work(const rbf::gateway::Arguments& a, double* const results[], Run& run) {
  const int32_t d = a.rows[centers], n = a.terms;
  double sum = 0.0;
  run.in_chunks(n > 0 ? n : 0, d, [&](int64_t first, int64_t last) {
    sum = rbf::expansion_value_terms(a.data[weights], a.data[centers], d,
                                     static_cast<int32_t>(first), static_cast<int32_t>(last),
                                     a.data[x], a.value[sigma], sum);
  });
  *results[0] = sum;
}

}  // namespace

RBF_GATEWAY(work)
