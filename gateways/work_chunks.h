// Long calls in chunks, with a check between chunks: the part of the frame
// that needs no host, so that benchmarks can time it with a check of their
// own. Gateways use in_interruptible_chunks of mex_frame.h, which passes the
// host's interrupt check.
//
// Work is counted in coordinates: a kernel value of d coordinates costs d
// steps for its squared distance plus its exp, which costs about as much as
// kExpWork coordinates. A chunk holds at most kWorkPerCheck of it (about
// 0.1 to 0.5 ms on a current x86-64 core; about 2 ms where every exp takes
// glibc's slow subnormal path), whatever the mix of rows and coordinates: one
// row of a norm at large d can take seconds, so rows are never the unit.
#ifndef RBF_WORK_CHUNKS_H
#define RBF_WORK_CHUNKS_H

#include <cstdint>

namespace rbf {
namespace gateway {

constexpr int64_t kExpWork = 16;
constexpr int64_t kWorkPerCheck = int64_t{1} << 20;
// Chunks of more than this many kernel values are cut at a multiple of it,
// so that every chunk is whole blocks of every lane path and the block
// algorithm runs no extra tails.
constexpr int64_t kChunkMultiple = 64;

// Kernel values of d coordinates in one chunk: at least 1.
inline int64_t kernel_values_per_chunk(int32_t d) {
  const int64_t per_value = (d > 0 ? d : 0) + kExpWork;
  const int64_t values = kWorkPerCheck / per_value;
  if (values >= kChunkMultiple) return values - values % kChunkMultiple;
  return values > 0 ? values : 1;
}

// Calls check() and then body(first, last) for consecutive pieces
// [first, last) of [0, count), in order, each of at most per_chunk items
// (per_chunk >= 1). check() ends the call by throwing or by the host's
// non-returning error call; nothing else leaves early. A body carries its
// running sum in a variable of the caller, so that each piece continues it.
template <typename Check, typename Body>
void in_chunks(int64_t count, int64_t per_chunk, Check check, Body body) {
  for (int64_t first = 0; first < count;) {
    check();
    const int64_t last = count - first > per_chunk ? first + per_chunk : count;
    body(first, last);
    first = last;
  }
}

// The entries of a rows x columns matrix, column after column, in chunks of
// at most per_chunk entries: where a column fits in a chunk, whole columns,
// whole(j0, j1) for columns [j0, j1), as many as fit (at least one); else
// pieces of one column, piece(j, i0, i1) for rows [i0, i1), so that a kernel
// vector of 10^8 rows is not one chunk. With lower_triangle the work of
// column j starts at row j (a symmetric matrix's computed part). check()
// comes before each chunk, as in in_chunks.
template <typename Check, typename Whole, typename Piece>
void in_column_chunks(int64_t columns, int64_t rows, bool lower_triangle, int64_t per_chunk,
                      Check check, Whole whole, Piece piece) {
  if (rows <= per_chunk) {
    in_chunks(columns, per_chunk / (rows > 0 ? rows : 1), check, whole);
    return;
  }
  for (int64_t j = 0; j < columns; ++j) {
    for (int64_t i0 = lower_triangle ? j : 0; i0 < rows;) {
      check();
      const int64_t i1 = rows - i0 > per_chunk ? i0 + per_chunk : rows;
      piece(j, i0, i1);
      i0 = i1;
    }
  }
}

}  // namespace gateway
}  // namespace rbf

#endif
