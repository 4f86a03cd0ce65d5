// Kernel matrices whose offsets pass 2^31 elements: in the result K, and in
// A, whose columns the kernel-values paths receive in slabs of fewer than
// 2^31 elements. The arrays are reserved mappings that read as zeros; only
// the columns a test computes or reads hold data.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bit_checks.h"
#include "rbf_kernel.h"
#include "reference.h"
#include "zero_pages.h"

namespace {

// K of 65536 x 32769 entries (16 GiB): its last two columns, computed
// alone, start at elements 2^31 - 65536 and 2^31. The symmetric form of
// m = 46341 (m^2 > 2^31) computes its last columns' rows at and below the
// diagonal and copies them into the last rows.
TEST(KernelMatrix, ResultOffsetsPast32Bits) {
  Sampler sample(8);
  {
    constexpr int32_t m = 1 << 16, n = (1 << 15) + 1;
    const std::size_t bytes = std::size_t{m} * n * sizeof(double);
    const ZeroPages k(bytes);
    if (k.doubles() == nullptr) GTEST_SKIP() << "cannot reserve " << bytes << " bytes of address space";
    std::vector<double> a(m), b(n);
    for (double& v : a) v = sample.normal();
    for (double& v : b) v = sample.normal();
    rbf::kernel_matrix_columns(a.data(), 1, m, b.data(), n - 2, n, 0.7, k.doubles());
    for (int32_t j = n - 2; j < n; ++j) {
      const double* column = k.doubles() + static_cast<std::size_t>(j) * m;
      for (int32_t i : {0, 1, m / 2, m - 1}) {
        EXPECT_SAME_NUMBER(reference::gaussian_kernel(&a[i], &b[j], 1, 0.7), column[i])
            << "entry " << i << ", " << j;
      }
    }
  }
  {
    constexpr int32_t m = 46341;
    const std::size_t bytes = std::size_t{m} * m * sizeof(double);
    const ZeroPages k(bytes);
    if (k.doubles() == nullptr) GTEST_SKIP() << "cannot reserve " << bytes << " bytes of address space";
    std::vector<double> a(m);
    for (double& v : a) v = sample.normal();
    rbf::kernel_matrix_symmetric_columns(a.data(), 1, m, m - 2, m, 0.7, k.doubles());
    const std::size_t rows = m;
    const double* k_data = k.doubles();
    const double lower = reference::gaussian_kernel(&a[m - 1], &a[m - 2], 1, 0.7);
    EXPECT_SAME_NUMBER(1.0, k_data[(m - 2) * rows + (m - 2)]);
    EXPECT_SAME_NUMBER(lower, k_data[(m - 2) * rows + (m - 1)]);
    EXPECT_SAME_NUMBER(lower, k_data[(m - 1) * rows + (m - 2)]);
    EXPECT_SAME_NUMBER(1.0, k_data[(m - 1) * rows + (m - 1)]);
  }
}

// A of 65536 x 32769 (2^31 + 65536 elements) against one point: the last
// column of A starts at element 2^31 and is the only one holding data.
TEST(KernelMatrix, PointsOffsetsPast32Bits) {
  constexpr int32_t d = 1 << 16, m = (1 << 15) + 1;
  const std::size_t bytes = std::size_t{d} * m * sizeof(double);
  const ZeroPages mapping(bytes);
  if (mapping.doubles() == nullptr) GTEST_SKIP() << "cannot reserve " << bytes << " bytes of address space";
  double* a = mapping.doubles();
  Sampler sample(6);
  double* last = a + std::size_t{d} * (m - 1);
  for (int32_t k = 0; k < d; ++k) last[k] = 0.01 * sample.normal();
  std::vector<double> x(d);
  for (double& v : x) v = 0.01 * sample.normal();
  std::vector<double> k(m, -1.0);
  rbf::kernel_matrix_columns(a, d, m, x.data(), 0, 1, 3.0, k.data());
  const double at_origin = reference::gaussian_kernel(a, x.data(), d, 3.0);
  const double at_last = reference::gaussian_kernel(last, x.data(), d, 3.0);
  ASSERT_NE(bits(at_origin), bits(at_last));
  EXPECT_SAME_NUMBER(at_origin, k[0]);
  EXPECT_SAME_NUMBER(at_origin, k[m - 2]);
  EXPECT_SAME_NUMBER(at_last, k[m - 1]);
}

}  // namespace
