// The correctly rounded exp, both paths, against MPFR: every family of
// arguments (a short run; `make exp-long` runs 10^9), the thresholds, the
// specials and arguments constructed to lie near rounding boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "exp_cases.h"
#include "mpfr_exp.h"
#include "rbf_compiler.h"
#include "rbf_exp.h"

// The fused fast path and the quick path, as the lanes with an FMA compile
// them (rbf_exp_fast.inc), here with std::fma (correctly rounded on every
// platform, in software where the CPU has no FMA): the same numbers.
namespace fused_copy {
#include "rbf_exp_constants.inc"
struct ScalarProducts {
  static constexpr bool kByFma = true;
  static double error(double a, double b, double p) { return std::fma(a, b, -p); }
  static double fused(double a, double b, double c) { return std::fma(a, b, c); }
};
#include "rbf_exp_fast.inc"
}  // namespace fused_copy

namespace {

using rbf_test::bits_of;

class ExpMpfr : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rbf_test::mpfr_exp_init(); }
};

// Both paths must give MPFR's bits on every argument; returns how many of
// the references are finite nonzero numbers (so that a family is not all
// shortcuts).
uint64_t expect_mpfr_bits(const std::vector<double>& args, const char* what) {
  uint64_t mismatches = 0, numbers = 0;
  for (double x : args) {
    const double want = rbf_test::mpfr_exp_double(x);
    numbers += std::isfinite(want) && want != 0.0;
    const double fast = rbf::correctly_rounded_exp(x);
    const double accurate = rbf::correctly_rounded_exp_accurate_path(x);
    if (bits_of(fast) != bits_of(want) || bits_of(accurate) != bits_of(want)) {
      if (++mismatches <= 5) {
        ADD_FAILURE() << what << ": exp(" << std::hexfloat << x << ") = " << fast << " (accurate path "
                      << accurate << "), MPFR " << want;
      }
    }
  }
  EXPECT_EQ(mismatches, 0u) << what << ": mismatches of " << args.size();
  return numbers;
}

TEST_F(ExpMpfr, MatchesOnEveryRandomFamily) {
  uint64_t seed = 1;
  for (rbf_test::Family f : rbf_test::kRandomFamilies) {
    const std::vector<double> args = rbf_test::random_arguments(f, 200000, seed++);
    const uint64_t numbers = expect_mpfr_bits(args, rbf_test::family_name(f));
    // bit patterns: about 1/3 of them have finite nonzero results
    EXPECT_GT(numbers, args.size() / 4) << rbf_test::family_name(f);
  }
}

// 20 000 near-midpoint arguments and 20 000 of each random family.
std::vector<double> bound_test_arguments(uint64_t near_seed, uint64_t seed) {
  std::vector<double> args = rbf_test::near_midpoint_arguments(20000, near_seed);
  for (rbf_test::Family f : rbf_test::kRandomFamilies) {
    const std::vector<double> some = rbf_test::random_arguments(f, 20000, seed++);
    args.insert(args.end(), some.begin(), some.end());
  }
  return args;
}

// Each path's unrounded value is within the error bound its rounding test
// assumes (doc/exp.md): 2^-76.8 relative for the fast path, 2^-126.5 for the
// accurate one. Prints the largest errors seen.
TEST_F(ExpMpfr, EachPathIsWithinItsErrorBound) {
  const std::vector<double> args = bound_test_arguments(11, 21);
  double worst[2] = {-1000.0, -1000.0};
  uint64_t tried = 0;
  for (double x : args) {
    if (!(x > rbf::kCorrectlyRoundedExpZeroArgument) || x > 0x1.62e42fefa39efp+9 ||
        (x >= -0x1p-53 && x < 0x1p-53)) {
      continue;  // the shortcuts, no path
    }
    ++tried;
    for (int accurate = 0; accurate < 2; ++accurate) {
      const rbf::ExpParts p = rbf::correctly_rounded_exp_parts(x, accurate == 1);
      worst[accurate] = std::max(worst[accurate], rbf_test::log2_relative_error(x, p.hi, p.mid, p.lo, p.e));
    }
  }
  double worst_fused = -1000.0;
  for (double x : args) {
    if (!(x > rbf::kCorrectlyRoundedExpZeroArgument) || x > 0x1.62e42fefa39efp+9 ||
        (x >= -0x1p-53 && x < 0x1p-53)) {
      continue;
    }
    const fused_copy::Reduction k = fused_copy::reduce_fused(x);
    const fused_copy::Pair y = fused_copy::fused_fast_value(x, k);
    worst_fused = std::max(worst_fused, rbf_test::log2_relative_error(x, y.hi, y.lo, 0.0, k.e));
  }
  std::printf("largest relative errors on %llu arguments: fast path 2^%.2f, fused fast path 2^%.2f, "
              "accurate path 2^%.2f\n",
              static_cast<unsigned long long>(tried), worst[0], worst_fused, worst[1]);
  EXPECT_GT(tried, args.size() / 2);
  EXPECT_LT(worst[0], -76.8);
  EXPECT_LT(worst_fused, -69.70);
  EXPECT_LT(worst[1], -126.5);
}

// The quick path's test holds what it must (doc/exp.md, "Quick path"): the
// error of T0 + yl (times 2^e) plus the largest rounding of yl -+ eps, half
// an ulp of |yl| + eps, is below eps; the proof bounds their sum by 0.739 eps.
TEST_F(ExpMpfr, QuickPathTestHoldsItsErrors) {
  std::vector<double> args = bound_test_arguments(31, 41);
  for (int32_t k = -2000; k <= 2000; ++k) rbf_test::add_interval_end(k, args, rbf_test::kQuickReduction);
  double worst = 0.0;
  uint64_t tried = 0;
  for (double x : args) {
    if (!fused_copy::in_fast_range(x)) continue;
    ++tried;
    const fused_copy::QuickValue v = fused_copy::quick_value(x);
    const double reach = std::fabs(v.yl) + v.eps;
    const double half_ulp = (std::nextafter(reach, HUGE_VAL) - reach) / 2;
    worst = std::max(worst, rbf_test::error_in_units(x, v.t0, v.yl, v.eps, v.k.e) + half_ulp / v.eps);
  }
  std::printf("quick path on %llu arguments: error plus the test's rounding at most %.4f eps\n",
              static_cast<unsigned long long>(tried), worst);
  EXPECT_GT(tried, args.size() / 4);
  EXPECT_LT(worst, 0.739);
}

TEST_F(ExpMpfr, MatchesNearMidpoints) {
  const std::vector<double> args = rbf_test::near_midpoint_arguments(300000, 7);
  expect_mpfr_bits(args, "near midpoints");
  // The family is hard: its tiny-|x| members lie far closer to a midpoint
  // than the fast path's error bound (2^-74 relative, about 2^-21 ulp).
  double hardest = 0.0;
  for (size_t i = 0; i < 3000; ++i) hardest = std::max(hardest, rbf_test::exp_hardness(args[i]));
  EXPECT_GT(hardest, 30.0);
}

// The tiny-|x| family at its hardest: x nearest to log(1 + (j + 1/2) 2^-52)
// and log(1 - (j + 1/2) 2^-53) for the first j, within about 2^-54 |x| ulp of
// the midpoint (2^-107 relative at j = 0). And a case given in the
// literature as binary64 exp's hardest, 0x1.9e9cbbfd6080bp-31, whose
// distance to a midpoint MPFR measures here.
TEST_F(ExpMpfr, MatchesOnTheHardestTinyArguments) {
  std::vector<double> args;
  for (int j = 0; j < 2000; ++j) {
    for (double y : {1.0 + std::ldexp(j, -52), 1.0 - std::ldexp(j + 1, -53)}) {
      const double x = rbf_test::log_of_midpoint_above(y);
      for (int i = -2; i <= 2; ++i) args.push_back(rbf_test::step_ulps(x, i));
    }
  }
  args.push_back(0x1.9e9cbbfd6080bp-31);
  expect_mpfr_bits(args, "hardest tiny");
  EXPECT_GT(rbf_test::exp_hardness(rbf_test::log_of_midpoint_above(1.0)), 52.0);
  const double literature = rbf_test::exp_hardness(0x1.9e9cbbfd6080bp-31);
  std::printf("exp(0x1.9e9cbbfd6080bp-31) lies 2^-%.1f ulp from a midpoint\n", literature);
}

TEST_F(ExpMpfr, MatchesAtEveryThreshold) {
  const std::vector<double> args = rbf_test::threshold_arguments(64);
  expect_mpfr_bits(args, "thresholds");
}

TEST_F(ExpMpfr, MatchesAtEveryReductionIntervalEndNearZero) {
  std::vector<double> args;
  for (int32_t k = -20000; k <= 20000; ++k) rbf_test::add_interval_end(k, args);
  expect_mpfr_bits(args, "interval ends, |k| <= 20000");
}

// The thresholds are this exp's own: the zero threshold the kernel skips exp
// at, the largest finite-result argument.
TEST_F(ExpMpfr, ThresholdsAreExact) {
  const double zero_at = rbf::kCorrectlyRoundedExpZeroArgument;
  EXPECT_EQ(bits_of(rbf_test::mpfr_exp_double(zero_at)), bits_of(0.0));
  EXPECT_EQ(rbf_test::mpfr_exp_double(std::nextafter(zero_at, 0.0)), 0x1p-1074);
  EXPECT_EQ(bits_of(rbf::correctly_rounded_exp(zero_at)), bits_of(0.0));
  EXPECT_EQ(rbf::correctly_rounded_exp(std::nextafter(zero_at, 0.0)), 0x1p-1074);
  const double overflow_from = std::nextafter(0x1.62e42fefa39efp+9, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(rbf_test::mpfr_exp_double(0x1.62e42fefa39efp+9)));
  EXPECT_EQ(rbf_test::mpfr_exp_double(overflow_from), HUGE_VAL);
  EXPECT_EQ(rbf::correctly_rounded_exp(overflow_from), HUGE_VAL);
}

TEST_F(ExpMpfr, Specials) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(rbf::correctly_rounded_exp(nan)));
  EXPECT_TRUE(std::isnan(rbf::correctly_rounded_exp(-nan)));
  EXPECT_EQ(rbf::correctly_rounded_exp(HUGE_VAL), HUGE_VAL);
  EXPECT_EQ(bits_of(rbf::correctly_rounded_exp(-HUGE_VAL)), bits_of(0.0));
  EXPECT_EQ(bits_of(rbf::correctly_rounded_exp(0.0)), bits_of(1.0));
  EXPECT_EQ(bits_of(rbf::correctly_rounded_exp(-0.0)), bits_of(1.0));
}

}  // namespace
