// expansion_gradient_at_points against the reference loops, point by point
// and coordinate by coordinate, bit for bit: random dictionaries with
// specials, every piece size of the (point, center) pairs, and no terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bit_checks.h"
#include "rbf_kernel.h"
#include "reference.h"

namespace {

struct Call {
  int32_t d, n, m;
  std::vector<double> weights, centers, points;
  double sigma;
};

Call random_call(Sampler& sample, int trial) {
  Call call;
  call.d = sample.uniform(0, 19);
  call.n = sample.uniform(-1, 70);
  call.m = sample.uniform(0, 7);
  const int32_t columns = call.n > 0 ? call.n : 0;
  const double special_rate = trial % 3 == 0 ? 0.0 : 0.01;
  call.weights = sample.values(columns, special_rate);
  call.centers = sample.values(static_cast<std::size_t>(call.d) * columns, special_rate);
  call.points = sample.values(static_cast<std::size_t>(call.d) * call.m, special_rate);
  // A point on a center: that term's kernel value is exactly 1.
  if (call.m > 0 && call.n > 0 && call.d > 0 && trial % 4 == 0) {
    std::copy_n(call.centers.begin() + static_cast<std::size_t>(sample.uniform(0, call.n - 1)) * call.d,
                call.d, call.points.begin());
  }
  const double widths[] = {std::sqrt(2.0 * (call.d + 1)), std::sqrt(2.0 * (call.d + 1) / 745.0),
                           std::sqrt(2.0 * (call.d + 1) / 4000.0), sample.sigma(0.1)};
  call.sigma = widths[trial % 4];
  return call;
}

// Each gradient and value of `gradients` and `values` against the reference.
void expect_reference_bits(const Call& call, const std::vector<double>& gradients,
                           const std::vector<double>& values, NumberTally& tally,
                           const char* what) {
  std::vector<double> want(call.d > 0 ? call.d : 0);
  for (int32_t j = 0; j < call.m; ++j) {
    const double* point = call.points.data() + static_cast<std::size_t>(j) * call.d;
    double want_value;
    reference::expansion_gradient(call.weights.data(), call.centers.data(), call.d, call.n, point,
                                  call.sigma, want.data(), &want_value);
    EXPECT_SAME_BITS(want_value, values[j]) << what << ": value " << j << ", d = " << call.d
                                            << ", n = " << call.n;
    EXPECT_SAME_BITS(
        reference::expansion_value(call.weights.data(), call.centers.data(), call.d, call.n,
                                   point, call.sigma),
        values[j]);
    for (int32_t r = 0; r < call.d; ++r) {
      ASSERT_EQ(bits(tally(want[r])), bits(gradients[static_cast<std::size_t>(j) * call.d + r]))
          << what << ": G(" << r << ", " << j << "), d = " << call.d << ", n = " << call.n
          << ", sigma = " << call.sigma;
    }
  }
}

TEST(Gradient, EachGradientAndValueHasTheReferenceBits) {
  Sampler sample(2718);
  NumberTally tally;
  for (int trial = 0; trial < 300; ++trial) {
    const Call call = random_call(sample, trial);
    // Filled with -1 first: a result left unwritten, or not started from +0, shows.
    std::vector<double> gradients(static_cast<std::size_t>(call.d) * call.m, -1.0);
    std::vector<double> values(call.m, -1.0);
    rbf::expansion_gradient_at_points(call.weights.data(), call.centers.data(), call.d, call.n,
                                      call.points.data(), call.m, call.sigma, gradients.data(),
                                      values.data());
    expect_reference_bits(call, gradients, values, tally, "whole call");
    // Without values: the same gradients.
    std::vector<double> alone(gradients.size(), -1.0);
    rbf::expansion_gradient_at_points(call.weights.data(), call.centers.data(), call.d, call.n,
                                      call.points.data(), call.m, call.sigma, alone.data(),
                                      nullptr);
    for (std::size_t e = 0; e < alone.size(); ++e) {
      ASSERT_EQ(bits(gradients[e]), bits(alone[e])) << "without values, entry " << e;
    }
  }
  EXPECT_GT(tally.compared(), 2000);
  EXPECT_MOSTLY_NUMBERS(tally);
}

// Pieces of the m*n pairs, each continuing what the one before left, give
// the whole call's bits wherever they are cut: within a point, at a point's
// end, across points.
TEST(Gradient, PiecesGiveTheWholeCallsBits) {
  Sampler sample(1618);
  NumberTally tally;
  for (int trial = 0; trial < 120; ++trial) {
    Call call = random_call(sample, trial);
    if (call.n < 1) continue;
    const int64_t pairs = int64_t{call.m} * call.n;
    for (int64_t chunk : {int64_t{1}, int64_t{3}, int64_t{call.n} - 1, int64_t{call.n},
                          int64_t{call.n} + 1, pairs}) {
      if (chunk < 1) continue;
      std::vector<double> gradients(static_cast<std::size_t>(call.d) * call.m, -1.0);
      std::vector<double> values(call.m, -1.0);
      for (int64_t p0 = 0; p0 < pairs; p0 += chunk) {
        const int64_t p1 = pairs - p0 > chunk ? p0 + chunk : pairs;
        rbf::expansion_gradient_at_points_terms(call.weights.data(), call.centers.data(), call.d,
                                                call.n, call.points.data(), p0, p1, call.sigma,
                                                gradients.data(), values.data());
      }
      expect_reference_bits(call, gradients, values, tally, "pieces");
    }
  }
  EXPECT_MOSTLY_NUMBERS(tally);
}

// No terms: every gradient and value is +0, whatever sigma (0/0 is not
// formed), and the points are not read.
TEST(Gradient, NoTermsGiveZerosAndReadNoPoints) {
  for (int32_t n : {0, -1}) {
    for (double sigma : {1.0, 0.0, double{NAN}}) {
      std::vector<double> gradients(6, -1.0), values(2, -1.0);
      rbf::expansion_gradient_at_points(nullptr, nullptr, 3, n, nullptr, 2, sigma,
                                        gradients.data(), values.data());
      for (double g : gradients) EXPECT_SAME_BITS(0.0, g);
      for (double v : values) EXPECT_SAME_BITS(0.0, v);
    }
  }
}

}  // namespace
