// expansion_value_at_points against the reference loop, point by point, bit
// for bit: random dictionaries with spare columns and specials, no terms,
// and point offsets past 2^31 elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "rbf_kernel.h"
#include "rbf_lane_paths.h"
#include "reference.h"
#include "zero_pages.h"

namespace {

// Sizes around the lane blocks (centers in groups of 2, 4, 8 and 16) and
// widths from dense to nearly all underflowing, NaN and +-Inf mixed in.
TEST(Points, EachValueHasTheBitsOfTheReferenceLoop) {
  Sampler sample(12);
  int numbers = 0, compared = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const int32_t d = sample.uniform(0, 13);
    const int32_t columns = sample.uniform(0, 40);
    const int32_t n = sample.uniform(-1, columns);  // the rest are spare columns
    const int32_t m = sample.uniform(0, 9);
    const double special_rate = trial % 3 == 0 ? 0.0 : 0.02;
    const std::vector<double> centers = sample.values(static_cast<std::size_t>(d) * columns, special_rate);
    const std::vector<double> weights = sample.values(columns, special_rate);
    std::vector<double> points = sample.values(static_cast<std::size_t>(d) * m, special_rate);
    // A point on a center gives that term's kernel value exactly 1.
    if (m > 0 && n > 0 && d > 0 && trial % 4 == 0) {
      std::copy_n(centers.begin() + static_cast<std::size_t>(sample.uniform(0, n - 1)) * d, d,
                  points.begin());
    }
    const double widths[] = {std::sqrt(2.0 * (d + 1)), std::sqrt(2.0 * (d + 1) / 745.0),
                             std::sqrt(2.0 * (d + 1) / 4000.0), sample.sigma(0.1)};
    const double sigma = widths[trial % 4];
    std::vector<double> values(m, -1.0);
    rbf::expansion_value_at_points(weights.data(), centers.data(), d, n, points.data(), m, sigma,
                                   values.data());
    for (int32_t j = 0; j < m; ++j) {
      const double* point = points.data() + static_cast<std::size_t>(j) * d;
      const double want = reference::expansion_value(weights.data(), centers.data(), d, n, point, sigma);
      ASSERT_EQ(bits(want), bits(values[j]))
          << "trial " << trial << ", d = " << d << ", n = " << n << ", point " << j << " of " << m;
      numbers += !std::isnan(want);
      ++compared;
    }
  }
  // The comparisons must be mostly of numbers: NaN against NaN proves little.
  EXPECT_GT(compared, 1000);
  EXPECT_GT(numbers, compared * 8 / 10);
}

// Pieces of the m*n (point, center) pairs, each continuing the values the
// one before left, give each point rbfeval's bits for every piece size:
// within a point, across points, and the whole call. Values are filled with
// -1 first, so a piece that fails to start a point from +0 shows.
TEST(Points, PiecesGiveTheWholeCallsBits) {
  Sampler sample(99);
  int numbers = 0, compared = 0;
  for (int32_t d : {1, 2, 3, 9}) {
    for (int32_t n : {1, 2, 7, 17, 40}) {
      const int32_t m = 5;
      const std::vector<double> centers = sample.values(static_cast<std::size_t>(d) * n, 0.01);
      const std::vector<double> weights = sample.values(n, 0.01);
      const std::vector<double> points = sample.values(static_cast<std::size_t>(d) * m, 0.01);
      const double sigma = std::sqrt(2.0 * d) * std::exp(sample.normal(0.5));
      const int64_t pairs = int64_t{m} * n;
      for (int64_t chunk : {int64_t{1}, int64_t{2}, int64_t{7}, int64_t{n} - 1, int64_t{n},
                            int64_t{n} + 1, pairs - 1, pairs}) {
        if (chunk < 1) continue;
        std::vector<double> values(m, -1.0);
        for (int64_t p0 = 0; p0 < pairs; p0 += chunk) {
          const int64_t p1 = pairs - p0 > chunk ? p0 + chunk : pairs;
          rbf::expansion_value_at_points_terms(weights.data(), centers.data(), d, n,
                                               points.data(), p0, p1, sigma, values.data());
        }
        for (int32_t j = 0; j < m; ++j) {
          const double want = reference::expansion_value(
              weights.data(), centers.data(), d, n, points.data() + std::size_t{1} * j * d, sigma);
          EXPECT_EQ(bits(want), bits(values[j]))
              << "d = " << d << ", n = " << n << ", chunk " << chunk << ", point " << j;
          numbers += !std::isnan(want);
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(numbers, compared * 8 / 10) << numbers << " of " << compared;
}

// No terms: every value +0 (not -0, not what the array held), and the points
// are not read: there are none behind the pointer.
TEST(Points, NoTermsGivePositiveZeroWithoutReadingPoints) {
  const double weights[] = {1.0, 2.0};
  const double centers[] = {0.0, 0.0, 1.0, 1.0};
  for (int32_t n : {0, -1, INT32_MIN}) {
    std::vector<double> values(5, -0.0);
    rbf::expansion_value_at_points(weights, centers, 2, n, nullptr, 5, 1.0, values.data());
    for (double v : values) EXPECT_EQ(bits(0.0), bits(v)) << "n = " << n;
  }
  // No points: nothing written.
  double untouched = -1.0;
  rbf::expansion_value_at_points(weights, centers, 2, 2, nullptr, 0, 1.0, &untouched);
  EXPECT_EQ(-1.0, untouched);
}

// 32769 points of 65536 coordinates: the last one starts at element 2^31,
// past what a 32-bit offset holds. The 16 GiB of points are a reserved
// mapping that reads as zeros; only the last point's pages hold data.
TEST(Points, OffsetsPast32Bits) {
  constexpr int32_t d = 1 << 16;
  constexpr int32_t m = (1 << 15) + 1;
  const std::size_t bytes = static_cast<std::size_t>(d) * m * sizeof(double);
  const ZeroPages mapping(bytes);
  if (mapping.doubles() == nullptr) GTEST_SKIP() << "cannot reserve " << bytes << " bytes of address space";
  double* points = mapping.doubles();
  Sampler sample(5);
  double* last = points + static_cast<std::size_t>(d) * (m - 1);
  for (int32_t k = 0; k < d; ++k) last[k] = 0.01 * sample.normal();
  std::vector<double> centers(d);
  for (double& c : centers) c = 0.01 * sample.normal();
  const double weights[] = {0.75};
  const double sigma = 3.0;

  std::vector<double> values(m);
  rbf::expansion_value_at_points(weights, centers.data(), d, 1, points, m, sigma, values.data());
  const double at_origin = reference::expansion_value(weights, centers.data(), d, 1, points, sigma);
  const double at_last = reference::expansion_value(weights, centers.data(), d, 1, last, sigma);
  ASSERT_FALSE(std::isnan(at_last));
  ASSERT_NE(bits(at_origin), bits(at_last));
  EXPECT_EQ(bits(at_origin), bits(values[0]));
  EXPECT_EQ(bits(at_origin), bits(values[m - 2]));
  EXPECT_EQ(bits(at_last), bits(values[m - 1]));
}

}  // namespace
