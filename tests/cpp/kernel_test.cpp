// The kernel arithmetic against the plain reference loops, bit for bit, and
// the values that are known exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bit_checks.h"
#include "rbf_kernel.h"
#include "reference.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Random points with specials, every dimension from 0 to 40 (all remainders
// of any block size a faster loop might use).
TEST(KernelArithmetic, MatchesReferenceOnRandomInputs) {
  Sampler sample(20261221);
  NumberTally squares, kernels;
  for (int32_t d = 0; d <= 40; ++d) {
    for (int trial = 0; trial < 60; ++trial) {
      const double special_rate = trial % 3 == 0 ? 0.0 : 0.05;
      const std::vector<double> a = sample.values(d, special_rate);
      const std::vector<double> b = sample.values(d, special_rate);
      const double sigma = sample.sigma(trial % 10 == 0 ? 1.0 : 0.0);
      EXPECT_SAME_BITS(squares(reference::squared_distance(a.data(), b.data(), d)),
                       rbf::squared_distance(a.data(), b.data(), d))
          << "d=" << d;
      EXPECT_SAME_BITS(kernels(reference::gaussian_kernel(a.data(), b.data(), d, sigma)),
                       rbf::gaussian_kernel(a.data(), b.data(), d, sigma))
          << "d=" << d << " sigma=" << sigma;
    }
  }
  EXPECT_MOSTLY_NUMBERS(squares);
  EXPECT_MOSTLY_NUMBERS(kernels);
}

TEST(KernelArithmetic, ExpansionsMatchReferenceOnRandomInputs) {
  Sampler sample(7);
  const int32_t term_counts[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 65};
  NumberTally values, norms;
  for (int32_t d = 0; d <= 40; d += (d < 10 ? 1 : 3)) {
    for (int32_t n : term_counts) {
      const double special_rate = (n + d) % 4 == 0 ? 0.02 : 0.0;
      const std::vector<double> w = sample.values(n, special_rate);
      const std::vector<double> c = sample.values(static_cast<std::size_t>(n) * d, special_rate);
      const std::vector<double> x = sample.values(d, special_rate);
      const double sigma = sample.sigma(n % 7 == 3 ? 1.0 : 0.0);
      EXPECT_SAME_BITS(values(reference::expansion_value(w.data(), c.data(), d, n, x.data(), sigma)),
                       rbf::expansion_value(w.data(), c.data(), d, n, x.data(), sigma))
          << "d=" << d << " n=" << n;
      EXPECT_SAME_BITS(norms(reference::expansion_norm(w.data(), c.data(), d, n, sigma)),
                       rbf::expansion_norm(w.data(), c.data(), d, n, sigma))
          << "d=" << d << " n=" << n;
    }
  }
  EXPECT_MOSTLY_NUMBERS(values);
  EXPECT_MOSTLY_NUMBERS(norms);
}

// The random data above must be able to tell a fused s + t*t from the
// rounded one, or the comparisons could not catch a contracted build.
TEST(KernelArithmetic, RandomDataDistinguishesFusedFromRoundedSquares) {
  Sampler sample(11);
  int differing = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const std::vector<double> a = sample.values(8, 0.0);
    const std::vector<double> b = sample.values(8, 0.0);
    double fused = 0.0;
    for (int k = 0; k < 8; ++k) fused = std::fma(a[k] - b[k], a[k] - b[k], fused);
    if (bits(fused) != bits(reference::squared_distance(a.data(), b.data(), 8))) ++differing;
  }
  EXPECT_GT(differing, 20);
}

struct KernelCase {
  const char* what;
  std::vector<double> a, b;
  double sigma;
  double expected;
};

TEST(KernelArithmetic, KnownKernelValues) {
  const KernelCase cases[] = {
      {"identical points", {1.5, -2.0, 3.0}, {1.5, -2.0, 3.0}, 0.3, 1.0},
      {"identical points, infinite sigma", {1.5}, {1.5}, kInf, 1.0},
      {"zero sigma, apart", {0.0}, {1.0}, 0.0, 0.0},
      {"negative zero sigma, apart", {0.0}, {1.0}, -0.0, 0.0},
      {"zero sigma, same point", {2.0}, {2.0}, 0.0, kNaN},
      {"zero sigma, squares underflow to zero", {1e-170}, {0.0}, 0.0, kNaN},
      {"infinite sigma", {0.0}, {7.0}, -kInf, 1.0},
      {"squared distance overflows", {1e200}, {-1e200}, 3.0, 0.0},
      {"infinite coordinate", {kInf, 0.0}, {1.0, 0.0}, 2.0, 0.0},
      {"same infinities", {kInf}, {kInf}, 2.0, kNaN},
      {"NaN coordinate", {1.0, kNaN}, {1.0, 2.0}, 2.0, kNaN},
      {"NaN sigma", {1.0}, {2.0}, kNaN, kNaN},
  };
  for (const KernelCase& c : cases) {
    const int32_t d = static_cast<int32_t>(c.a.size());
    const double k = rbf::gaussian_kernel(c.a.data(), c.b.data(), d, c.sigma);
    EXPECT_SAME_BITS(c.expected, k) << c.what << ": " << k;
  }
}

TEST(KernelArithmetic, WorkedExampleAndSymmetries) {
  const double a[] = {0.0, 0.0}, b[] = {3.0, 4.0};
  EXPECT_SAME_BITS(25.0, rbf::squared_distance(a, b, 2));
  EXPECT_SAME_BITS(runtime_exp(-1.0), rbf::gaussian_kernel(a, b, 2, 5.0));

  const double p[] = {0.3, -1.7, 2.9}, q[] = {-0.4, 0.2, 1.1};
  for (double sigma : {0.7, 1e-3, 42.0}) {
    EXPECT_SAME_BITS(rbf::gaussian_kernel(p, q, 3, sigma), rbf::gaussian_kernel(q, p, 3, sigma));
    EXPECT_SAME_BITS(rbf::gaussian_kernel(p, q, 3, sigma), rbf::gaussian_kernel(p, q, 3, -sigma));
  }
}

TEST(KernelArithmetic, NoCoordinatesGiveZeroDistance) {
  for (int32_t d : {0, -1, -2147483647 - 1}) {
    EXPECT_SAME_BITS(0.0, rbf::squared_distance(nullptr, nullptr, d));
    for (double sigma : {1.0, -3.0, 1e-300, kInf}) {
      EXPECT_SAME_BITS(1.0, rbf::gaussian_kernel(nullptr, nullptr, d, sigma));
    }
  }
}

TEST(ExpansionValue, NoTermsReadNothingAndGivePositiveZero) {
  for (int32_t n : {0, -1, -2147483647 - 1}) {
    EXPECT_SAME_BITS(0.0, rbf::expansion_value(nullptr, nullptr, 3, n, nullptr, 1.0));
  }
}

TEST(ExpansionValue, KnownValues) {
  // d = 1, centers (0, 1), weights (2, 3), x = 1, sigma = 1.
  const double centers[] = {0.0, 1.0}, weights[] = {2.0, 3.0}, x[] = {1.0};
  EXPECT_SAME_BITS(runtime_exp(-1.0) * 2.0 + 3.0,
                   rbf::expansion_value(weights, centers, 1, 2, x, 1.0));

  // Negative zero weights still sum to +0 because the sum starts at +0.
  const double negative_zeros[] = {-0.0, -0.0};
  EXPECT_SAME_BITS(0.0, rbf::expansion_value(negative_zeros, centers, 1, 2, x, 1.0));

  // No coordinates: every kernel value is 1, so the weights are summed in order.
  const double w[] = {1e16, 1.0, -1e16};
  EXPECT_SAME_BITS((1e16 + 1.0) + -1e16, rbf::expansion_value(w, nullptr, 0, 3, nullptr, 2.0));

  // Zero sigma: a center on x gives NaN; centers off x give +0.
  EXPECT_SAME_BITS(kNaN, rbf::expansion_value(weights, centers, 1, 2, x, 0.0));
  const double far_x[] = {5.0};
  EXPECT_SAME_BITS(0.0, rbf::expansion_value(weights, centers, 1, 2, far_x, -0.0));
}

TEST(ExpansionNorm, KnownValues) {
  EXPECT_SAME_BITS(0.0, rbf::expansion_norm(nullptr, nullptr, 2, 0, 1.0));
  EXPECT_SAME_BITS(0.0, rbf::expansion_norm(nullptr, nullptr, 2, -5, 1.0));

  const double center[] = {0.5, -2.0};
  const double weight[] = {-3.25};
  EXPECT_SAME_BITS(3.25, rbf::expansion_norm(weight, center, 2, 1, 0.8));

  // Terms 1, -1, -1, 1 cancel to +0.
  const double twins[] = {1.0, 2.0, 1.0, 2.0};
  const double opposite[] = {1.0, -1.0};
  EXPECT_SAME_BITS(0.0, rbf::expansion_norm(opposite, twins, 2, 2, 0.5));

  EXPECT_SAME_BITS(kNaN, rbf::expansion_norm(opposite, twins, 2, 2, 0.0));

  // No coordinates: sqrt of the sum of all weight products, in order.
  const double w[] = {2.0, 3.0};
  EXPECT_SAME_BITS(5.0, rbf::expansion_norm(w, nullptr, 0, 2, 1.0));
}

}  // namespace
