// Gaussian-kernel arithmetic on raw arrays: no host types, no state, no
// allocation. Every function returns exactly the bits of the loop order
// documented beside it; the faster paths under it (rbf_lane_paths.h) must
// keep them.
//
// Points are `d` consecutive doubles. A center matrix is column-major with
// `d` rows: center i starts at element i*d. Counts are 32-bit signed and a
// count of zero or less means "none". Callers guarantee the arrays hold what
// the counts say; nothing here checks.
#ifndef RBF_KERNEL_H
#define RBF_KERNEL_H

#include <cstdint>

namespace rbf {

// s = 0; for k in 0..d-1: s = s + (a[k]-b[k])*(a[k]-b[k]), each step rounded.
double squared_distance(const double* a, const double* b, int32_t d);

// exp(-((squared_distance(a, b, d) / sigma) / sigma)): two rounded divisions,
// never one by sigma*sigma.
double gaussian_kernel(const double* a, const double* b, int32_t d, double sigma);

// Columns j0..j1-1 of the m x n kernel matrix of the columns of a (d x m)
// against those of b (d x n): for each j, for i in 0..m-1,
// k[i + j*m] = gaussian_kernel(a_i, b_j, d, sigma), a_i the column of a that
// starts at element i*d. Offsets into a, b and k are formed in 64 bits, so
// each may hold 2^31 elements or more. A matrix may be computed in any
// split of its columns into ranges.
void kernel_matrix_columns(const double* a, int32_t d, int32_t m, const double* b, int32_t j0,
                           int32_t j1, double sigma, double* k);

// The same with b = a, each pair computed once: the rows i >= j of columns
// j0..j1-1 are computed and copied into rows j0..j1-1 of the columns after
// them, which (a - b)^2 = (b - a)^2 makes the same bits (a NaN's sign and
// payload aside). So k is whole once ranges covering 0..m-1 have run in
// column order (each range relies on the rows the earlier ones copied).
void kernel_matrix_symmetric_columns(const double* a, int32_t d, int32_t m, int32_t j0,
                                     int32_t j1, double sigma, double* k);

// Rows i0..i1-1 of column j alone, of either form, so that a long column
// (a kernel vector of 10^8 points) can be computed in pieces: the general
// form's k[i + j*m] for i in i0..i1-1; the symmetric form's rows i >= j among
// them (rows below j are skipped), each also copied into row j of column i.
// Pieces of a symmetric matrix go in column order, as its ranges do.
void kernel_matrix_column_rows(const double* a, int32_t d, int32_t m, const double* b, int32_t j,
                               int32_t i0, int32_t i1, double sigma, double* k);
void kernel_matrix_symmetric_column_rows(const double* a, int32_t d, int32_t m, int32_t j,
                                         int32_t i0, int32_t i1, double sigma, double* k);

// The same sums in pieces, for a caller that works in chunks (a gateway that
// checks for an interrupt between them). Each continues a running sum exactly
// as the whole loop does, so pieces taken in order, each starting from the
// result of the one before, give the whole call's bits wherever they are cut.

// The public declarations of the operations of one file each
// (kernel/operation_<name>.inc), each with its order.
#define RBF_OPERATION_PUBLIC_PART
#include "rbf_operation_files.inc"
#undef RBF_OPERATION_PUBLIC_PART

}  // namespace rbf

#endif
