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

// The gradients and values of f(x) = sum_i w_i k(c_i, x) at the m columns of
// `points` (column-major, d rows; offsets formed in 64 bits). For each point
// x (column j), for i in 0..n-1, in center order:
//   k_i = gaussian_kernel(center_i, x, d, sigma);
//   t_i = weights[i] * k_i;
//   values[j] = values[j] + t_i                        (from +0);
//   s_r = s_r + t_i * (c_ir - x_r), for each r in 0..d-1 (from +0),
// each difference, product and sum rounded; then
//   gradients[r + j*d] = 2 * ((s_r / sigma) / sigma).
// So values[j] has expansion_value's bits. `values` may be nullptr: then the
// gradients alone are written, with the same bits. With n <= 0 every
// gradient and value is +0 and `points` is not read.
void expansion_gradient_at_points(const double* weights, const double* centers, int32_t d,
                                  int32_t n, const double* points, int32_t m, double sigma,
                                  double* gradients, double* values);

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

// The pairs p0..p1-1 of the m*n (point j, center i), in the order j*n + i,
// of expansion_gradient_at_points: the pair (j, 0) starts point j's sums
// (held in gradients[j*d..]) and value from +0, later pairs continue them,
// and the pair (j, n-1) turns the sums into the gradient. Over 0..m*n this
// is expansion_gradient_at_points for n >= 1; with n <= 0 nothing is written.
void expansion_gradient_at_points_terms(const double* weights, const double* centers, int32_t d,
                                        int32_t n, const double* points, int64_t p0, int64_t p1,
                                        double sigma, double* gradients, double* values);

// The public declarations of the operations of one file each
// (kernel/operation_<name>.inc), each with its order.
#define RBF_OPERATION_PUBLIC_PART
#include "rbf_operation_files.inc"
#undef RBF_OPERATION_PUBLIC_PART

}  // namespace rbf

#endif
