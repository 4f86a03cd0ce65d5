// The walk of an n x n grid of pairs in row-major order, shared by the
// norm's plain loop and its block form: pieces of pairs continue one sum.
#ifndef RBF_PAIR_ROWS_H
#define RBF_PAIR_ROWS_H

#include <cstdint>

namespace rbf {

// Walks the pairs p0..p1-1 of an n-column grid in row-major order (pair p is
// row p / n, column p % n), one row piece at a time:
// total = row(total, i, j0, j1) for the columns j0..j1-1 of row i.
template <typename Row>
double over_rows_of_pairs(int32_t n, int64_t p0, int64_t p1, double total, Row row) {
  if (n <= 0 || p1 <= p0) return total;
  int32_t i = static_cast<int32_t>(p0 / n);
  int32_t j0 = static_cast<int32_t>(p0 % n);
  for (int64_t left = p1 - p0; left > 0; ++i, j0 = 0) {
    const int32_t j1 = left < n - j0 ? j0 + static_cast<int32_t>(left) : n;
    total = row(total, i, j0, j1);
    left -= j1 - j0;
  }
  return total;
}

}  // namespace rbf

#endif
