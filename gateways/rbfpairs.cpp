// K = rbfpairs(X, Y, sigma): the 1 x m row of kernel values of the column
// pairs of X and Y (both d x m), K(j) with the bits of
// rbfpair(X(:, j), Y(:, j), sigma). The kernel forms every offset into X and
// Y in 64 bits: only the counts of rows and columns are held to 32 bits.
#define RBF_DECLARATION "rbfpairs.decl"
#include "gateway.h"

namespace {

template <typename Run>
void work(const rbf::gateway::Arguments& a, double* const results[], Run& run) {
  const int32_t d = a.rows[X], m = a.columns[X];
  run.in_chunks(m, d, [&](int64_t first, int64_t last) {
    rbf::kernel_column_pairs(a.data[X], a.data[Y], d, first, last, a.value[sigma], results[0]);
  });
}

}  // namespace

RBF_GATEWAY(work)
