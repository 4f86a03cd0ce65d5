// AVX-512 against AVX2 on expansion values, per number of coordinates d and
// row length n (centers per call), with the platform's exp and with the
// correctly rounded one (the kernel built both ways in one binary,
// exp_cost_kernel_cr.h): the time of AVX-512 over AVX2's, the two timed back
// to back in each round (in alternating order), each path's fastest round:
// on a machine shared with other work a round that was descheduled is only
// ever slower, and the medians of a loaded machine swing by factors of 2. The dispatch's thresholds
// (avx512::kFromCoordinates and kFromCenters, lanes_avx512.cpp) come from
// the crossovers it prints: for each d, the fewest centers from which
// AVX-512 measured no slower on every longer row up to 200 (within `slack`,
// the noise of the machine); rows of 1..200 centers, in a table of groups of
// rows (the slowest ratio in each). The calls cycle through kPoints points,
// so that no row's time rests on whether the few arguments it leaves to the
// scalar exp are ones its rounding test cannot decide (one such argument in
// a short row's tail, called again and again, measured up to 1.2 times the
// row's time).
//   rbf_lanes_bench [rounds] [slack]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "exp_cost_kernel_cr.h"
#include "rbf_cpu_features.h"
#include "rbf_lane_paths.h"
#include "seconds.h"

namespace {

using ValueFn = double (*)(const double*, const double*, int32_t, int32_t, const double*, double);

struct Mode {
  const char* name;
  ValueFn avx512, avx2;
};

const int32_t kCoordinates[] = {2, 3, 8, 16, 17, 32};
constexpr int32_t kLongestRow = 200;
constexpr int32_t kPoints = 64;
const int32_t kLongRows[] = {400, 1000, 20000};  // beyond the crossover's range

volatile double sink;

// Time of `f` over enough calls of n centers for about 5 10^4 kernel values,
// at the kPoints points of `points` in turn.
double time_calls(ValueFn f, const std::vector<double>& w, const std::vector<double>& c,
                  const std::vector<double>& points, int32_t d, int32_t n, double sigma) {
  const int32_t calls = std::max<int32_t>(1, 50000 / n);
  return seconds([&] {
    double s = 0;
    for (int32_t k = 0; k < calls; ++k) {
      s = s + f(w.data(), c.data(), d, n, points.data() + static_cast<size_t>(k % kPoints) * d, sigma);
    }
    sink = s;
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  const double slack = argc > 2 ? std::atof(argv[2]) : 0.03;
  const rbf::cpu::Features cpu = rbf::cpu::features();
  Mode modes[2] = {{"platform exp", nullptr, nullptr}, {"correctly rounded exp", nullptr, nullptr}};
  for (const rbf::paths::LanePath& path : rbf::paths::lane_paths(cpu)) {
    if (!path.runs_here) {
      if (std::strcmp(path.name, "avx512") == 0 || std::strcmp(path.name, "avx2") == 0) {
        std::printf("rbf_lanes_bench: skipped, this CPU has no %s\n", path.cpu_needs);
        return 0;
      }
      continue;
    }
    if (std::strcmp(path.name, "avx512") == 0) modes[0].avx512 = path.path.expansion_value_function();
    if (std::strcmp(path.name, "avx2") == 0) modes[0].avx2 = path.path.expansion_value_function();
  }
  if (modes[0].avx512 == nullptr || modes[0].avx2 == nullptr) {
    std::printf("rbf_lanes_bench: skipped, this build holds no AVX-512 and AVX2 lanes\n");
    return 0;
  }
  ExpPath paths[8];
  const int count = exp_cost_cr::exp_paths(paths, 8);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(paths[i].name, "avx512") == 0) modes[1].avx512 = paths[i].value;
    if (std::strcmp(paths[i].name, "avx2") == 0) modes[1].avx2 = paths[i].value;
  }
  std::mt19937_64 rng(5);
  std::normal_distribution<double> randn;
  for (const Mode& mode : modes) {
    std::printf("\nAVX-512 time over AVX2's, expansion values, %s (fastest of %d rounds each;"
                " the slowest ratio of each group of rows)\n\n| d |", mode.name, rounds);
    const int32_t groups[][2] = {{1, 8}, {9, 16}, {17, 24}, {25, 32}, {33, 40}, {41, 47},
                                 {48, 64}, {65, 100}, {101, 150}, {151, 200}};
    for (const auto& g : groups) std::printf(" n=%d-%d |", g[0], g[1]);
    for (int32_t n : kLongRows) std::printf(" n=%d |", n);
    std::printf(" crossover |\n|---|");
    for (size_t i = 0; i <= sizeof groups / sizeof groups[0] + 3; ++i) std::printf("---|");
    std::printf("\n");
    for (int32_t d : kCoordinates) {
      double ratio[kLongestRow + 4];
      for (int32_t i = 1; i <= kLongestRow + 3; ++i) {
        const int32_t n = i <= kLongestRow ? i : kLongRows[i - kLongestRow - 1];
        std::vector<double> w(n), c(static_cast<size_t>(n) * d), x(static_cast<size_t>(kPoints) * d);
        for (double& v : w) v = randn(rng);
        for (double& v : c) v = randn(rng);
        for (double& v : x) v = randn(rng);
        const double sigma = std::sqrt(static_cast<double>(d));  // dense: few values underflow
        double fastest[2] = {1e30, 1e30};  // AVX-512, AVX2
        for (int r = 0; r < rounds; ++r) {
          const int first = r % 2;
          for (int k : {first, 1 - first}) {
            fastest[k] = std::min(fastest[k], time_calls(k == 0 ? mode.avx512 : mode.avx2, w, c, x, d, n, sigma));
          }
        }
        ratio[i] = fastest[0] / fastest[1];
      }
      // The fewest n from which every longer row measured no slower.
      int32_t crossover = kLongestRow + 1;
      while (crossover > 1 && ratio[crossover - 1] <= 1.0 + slack) --crossover;
      std::printf("| %d |", d);
      for (const auto& g : groups) {
        double slowest = 0;
        for (int32_t n = g[0]; n <= g[1]; ++n) slowest = std::max(slowest, ratio[n]);
        std::printf(" %.2f |", slowest);
      }
      for (int32_t i = kLongestRow + 1; i <= kLongestRow + 3; ++i) std::printf(" %.2f |", ratio[i]);
      if (crossover > kLongestRow) std::printf(" none up to %d |\n", kLongestRow);
      else std::printf(" %d |\n", crossover);
    }
  }
  return 0;
}
