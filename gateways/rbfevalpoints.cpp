// f = rbfevalpoints(weights, centers, X, count, sigma): the value of the
// kernel expansion over the first min(count, columns) columns of centers at
// every column of X, each with the bits rbfeval gives for that column.
// X's own element offsets are 64-bit in the kernel: only its columns, which
// count the result's values, are held to 32 bits.
#include <algorithm>

#define RBF_DECLARATION "rbfevalpoints.decl"
#include "gateway.h"

namespace {

template <typename Run>
void work(const rbf::gateway::Arguments& a, double* const results[], Run& run) {
  const int32_t d = a.rows[centers], m = a.columns[X], n = a.terms;
  double* values = results[0];
  // The m*n (point, center) pairs point after point; with no terms there are
  // none, and every value is +0, written in chunks like the values (the
  // host may leave the result uninitialised).
  if (n <= 0) {
    run.in_chunks(m, 0, [&](int64_t first, int64_t last) {
      std::fill(values + first, values + last, 0.0);
    });
    return;
  }
  run.in_chunks(int64_t{m} * n, d, [&](int64_t first, int64_t last) {
    rbf::expansion_value_at_points_terms(a.data[weights], a.data[centers], d, n, a.data[X], first,
                                         last, a.value[sigma], values);
  });
}

}  // namespace

RBF_GATEWAY(work)
