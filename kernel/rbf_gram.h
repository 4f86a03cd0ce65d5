// The kernel matrices of rbf_kernel.h over a path of one's
// choosing (rbf_gram.cpp), for the benchmark's plain-loop rows.
#ifndef RBF_GRAM_H
#define RBF_GRAM_H

#include <cstdint>

#include "rbf_path.h"

namespace rbf {
namespace paths {

void kernel_matrix_columns_on(const Path& path, const double* a, int32_t d, int32_t m,
                              const double* b, int32_t j0, int32_t j1, double sigma, double* k);
void kernel_matrix_symmetric_columns_on(const Path& path, const double* a, int32_t d,
                                        int32_t m, int32_t j0, int32_t j1, double sigma,
                                        double* k);
void kernel_matrix_column_rows_on(const Path& path, const double* a, int32_t d, int32_t m,
                                  const double* b, int32_t j, int32_t i0, int32_t i1,
                                  double sigma, double* k);
void kernel_matrix_symmetric_column_rows_on(const Path& path, const double* a, int32_t d,
                                            int32_t m, int32_t j, int32_t i0, int32_t i1,
                                            double sigma, double* k);

}  // namespace paths
}  // namespace rbf

#endif
