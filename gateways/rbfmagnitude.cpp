// r = rbfmagnitude(weights, centers, count, sigma): the norm, in the kernel's
// reproducing Hilbert space, of the expansion over the first count columns.
// The count is not capped: one beyond the columns is refused, so a caller's
// bookkeeping error shows instead of being hidden.
#define RBF_DECLARATION "rbfmagnitude.decl"
#include "gateway.h"

namespace {

template <typename Run>
void work(const rbf::gateway::Arguments& a, double* const results[], Run& run) {
  const int32_t d = a.rows[centers], n = a.terms;
  // The n*n pairs in the norm's order, row after row.
  double total = 0.0;
  run.in_chunks(n > 0 ? int64_t{n} * n : 0, d, [&](int64_t first, int64_t last) {
    total = rbf::expansion_norm_terms(a.data[weights], a.data[centers], d, n, first, last,
                                      a.value[sigma], total);
  });
  *results[0] = run.in_default_fp([&] { return rbf::norm_from_total(total); });
}

}  // namespace

RBF_GATEWAY(work)
