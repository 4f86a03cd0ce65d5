// The correctly rounded exp as each lane path's blocks compute it (the fast
// path in lanes, the lanes it cannot decide by the scalar function), and the
// scalar exp each path calls for those (with an FMA, the quick path and the
// fused fast path), against MPFR, on the short run's families: random
// arguments of every family, near midpoints (where the lanes' rounding test
// fails and the scalar function takes over), every threshold, reduction
// interval ends (of all three reductions), the hardest tiny arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "exp_cases.h"
#include "mpfr_exp.h"
#include "rbf_cpu_features.h"
#include "rbf_exp.h"
#include "rbf_kernel_exp.h"
#include "rbf_lane_paths.h"

static_assert(rbf::kKernelExpIsCorrectlyRounded, "link this test with a correctly rounded kernel");

namespace {

using rbf_test::bits_of;

std::vector<double> short_run_arguments() {
  std::vector<double> args;
  uint64_t seed = 101;
  for (rbf_test::Family f : rbf_test::kRandomFamilies) {
    const std::vector<double> some = rbf_test::random_arguments(f, 100000, seed++);
    args.insert(args.end(), some.begin(), some.end());
  }
  const std::vector<double> near = rbf_test::near_midpoint_arguments(100000, seed++);
  args.insert(args.end(), near.begin(), near.end());
  const std::vector<double> thresholds = rbf_test::threshold_arguments(64);
  args.insert(args.end(), thresholds.begin(), thresholds.end());
  for (const rbf_test::ReductionSteps& r : rbf_test::kReductions) {
    for (int32_t k = -3000; k <= 3000; ++k) rbf_test::add_interval_end(k, args, r);
  }
  // and the last thousand below 0 (above it the range ends near k = 262 144)
  const int32_t max_k = rbf_test::kFusedReduction.max_k;
  for (int32_t k = max_k - 1000; k <= max_k; ++k) rbf_test::add_interval_end(-k, args, rbf_test::kFusedReduction);
  for (int j = 0; j < 500; ++j) {
    for (double y : {1.0 + std::ldexp(j, -52), 1.0 - std::ldexp(j + 1, -53)}) {
      const double x = rbf_test::log_of_midpoint_above(y);
      for (int i = -2; i <= 2; ++i) args.push_back(rbf_test::step_ulps(x, i));
    }
  }
  return args;
}

TEST(ExpLanesMpfr, EveryLanePathMatchesMpfr) {
  rbf_test::mpfr_exp_init();
  const std::vector<double> args = short_run_arguments();
  std::vector<double> want(args.size());
  for (size_t i = 0; i < args.size(); ++i) want[i] = rbf_test::mpfr_exp_double(args[i]);
  int paths_run = 0;
  for (const rbf::paths::LanePath& path : rbf::paths::lane_paths(rbf::cpu::features())) {
    if (!path.runs_here) continue;
    ++paths_run;
    const rbf::paths::Path f = path.path;
    std::vector<double> got(args.size()), got_scalar(args.size());
    f.kernel_exps(args.data(), static_cast<int32_t>(args.size()), got.data());
    for (size_t i = 0; i < args.size(); ++i) got_scalar[i] = f.scalar_kernel_exp(args[i]);
    for (const auto& [what, values] : {std::pair{"blocks", &got}, std::pair{"scalar exp", &got_scalar}}) {
      uint64_t mismatches = 0;
      for (size_t i = 0; i < args.size(); ++i) {
        const double g = (*values)[i];
        const bool same = bits_of(g) == bits_of(want[i]) || (std::isnan(g) && std::isnan(want[i]));
        if (!same && ++mismatches <= 5) {
          ADD_FAILURE() << path.name << " " << what << ": exp(" << std::hexfloat << args[i] << ") = " << g
                        << ", MPFR " << want[i];
        }
      }
      EXPECT_EQ(mismatches, 0u) << path.name << " " << what << ": mismatches of " << args.size();
    }
  }
  EXPECT_GE(paths_run, 2);
}

}  // namespace
