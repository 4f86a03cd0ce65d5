// AVX-512 against AVX2 on expansion values, per number of coordinates d and
// row length n (centers per call), with the platform's exp and with the
// correctly rounded one (the kernel built both ways in one binary,
// exp_cost_kernel_cr.h): the time of AVX-512 over AVX2's, the two timed back
// to back in each round (in alternating order), each path's fastest round:
// on a machine shared with other work a round that was descheduled is only
// ever slower, and the medians of a loaded machine swing by factors of 2. The dispatch's thresholds
// (rbf_dispatch.cpp) come from the last line of each table: the fewest
// coordinates from which AVX-512 measured no slower at every row length.
//   rbf_lanes_bench [rounds]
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

const int32_t kCoordinates[] = {1, 2, 3, 4, 5, 6, 8, 9, 12, 16, 24, 32};
const int32_t kRows[] = {8, 12, 15, 16, 23, 24, 31, 32, 47, 64, 1000, 20000};

volatile double sink;

// Time of `f` over enough calls of n centers for about 2 10^5 kernel values.
double time_calls(ValueFn f, const std::vector<double>& w, const std::vector<double>& c,
                  const std::vector<double>& x, int32_t d, int32_t n, double sigma) {
  const int32_t calls = std::max<int32_t>(1, 100000 / n);
  return seconds([&] {
    double s = 0;
    for (int32_t k = 0; k < calls; ++k) s = s + f(w.data(), c.data(), d, n, x.data(), sigma);
    sink = s;
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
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
    if (std::strcmp(path.name, "avx512") == 0) modes[0].avx512 = path.functions().value;
    if (std::strcmp(path.name, "avx2") == 0) modes[0].avx2 = path.functions().value;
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
    std::printf("\nAVX-512 time over AVX2's, expansion values, %s (fastest of %d rounds each)\n\n| d |", mode.name,
                rounds);
    for (int32_t n : kRows) std::printf(" n=%d |", n);
    std::printf("\n|---|");
    for (size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) std::printf("---|");
    std::printf("\n");
    int32_t from = 0;  // the fewest d from which every row measured <= 1
    for (int32_t d : kCoordinates) {
      std::printf("| %d |", d);
      bool never_slower = true;
      for (int32_t n : kRows) {
        std::vector<double> w(n), c(static_cast<size_t>(n) * d), x(d);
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
        const double ratio = fastest[0] / fastest[1];
        never_slower = never_slower && ratio <= 1.0;
        std::printf(" %.2f |", ratio);
      }
      std::printf("\n");
      if (!never_slower) from = 0;
      else if (from == 0) from = d;
    }
    if (from == 0) {
      std::printf("\nAVX-512 measured slower somewhere at every d up to %d\n", kCoordinates[11]);
    } else {
      std::printf("\nfewest coordinates from which AVX-512 measured no slower at every row length: %d\n", from);
    }
  }
  return 0;
}
