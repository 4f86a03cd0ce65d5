// Time of kernel_column_pairs per pair on every lane path this CPU runs,
// over the plain loop's, the two timed in turn in each round (in
// alternating order) and each one's fastest round taken: on a shared
// machine a descheduled round is only ever slower. Dense workloads (few
// values underflow) and the sparse one (sigma 0.05: nearly all do).
//   rbf_pairs_bench [rounds]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "rbf_cpu_features.h"
#include "rbf_kernel_exp.h"
#include "rbf_lane_paths.h"
#include "rbf_plain_loops.h"
#include "seconds.h"

namespace {

struct Workload {
  int32_t d;
  int64_t m;
  double sigma;
};

const Workload kWorkloads[] = {{2, 200000, 0.8}, {8, 200000, 2}, {32, 50000, 5}, {3, 200000, 0.05}};

volatile double sink;

double time_pairs(const rbf::paths::Path& path, const std::vector<double>& x,
                  const std::vector<double>& y, const Workload& w, std::vector<double>& out) {
  return seconds([&] {
    path.kernel_column_pairs(x.data(), y.data(), w.d, 0, w.m, w.sigma, out.data());
    sink = out[static_cast<std::size_t>(w.m) / 2];
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::printf("kernel_column_pairs, %s exp: time over the plain loop's (fastest of %d rounds"
              " each, taken in turn)\n\n| workload |",
              rbf::kKernelExpName, rounds);
  const rbf::paths::LanePathList list = rbf::paths::lane_paths(rbf::cpu::features());
  for (const rbf::paths::LanePath& row : list) {
    if (row.runs_here && row.path.set != rbf::paths::LaneSet::plain) std::printf(" %s |", row.name);
  }
  std::printf(" plain, ns per pair |\n|---|");
  for (const rbf::paths::LanePath& row : list) {
    if (row.runs_here) std::printf("---|");
  }
  std::printf("\n");
  std::mt19937_64 rng(17);
  std::normal_distribution<double> randn;
  const rbf::paths::Path plain = RBF_PATH_OF(plain);
  for (const Workload& w : kWorkloads) {
    std::vector<double> x(static_cast<std::size_t>(w.m) * w.d), y(x.size()), out(w.m);
    for (double& v : x) v = randn(rng);
    for (double& v : y) v = randn(rng);
    std::printf("| d=%d m=%lld sigma=%g |", w.d, static_cast<long long>(w.m), w.sigma);
    double plain_fastest = 1e30;
    for (const rbf::paths::LanePath& row : list) {
      if (!row.runs_here || row.path.set == rbf::paths::LaneSet::plain) continue;
      double fastest[2] = {1e30, 1e30};  // this path, the plain loop
      for (int r = 0; r < rounds; ++r) {
        const int first = r % 2;
        for (int k : {first, 1 - first}) {
          fastest[k] = std::min(fastest[k], time_pairs(k == 0 ? row.path : plain, x, y, w, out));
        }
      }
      plain_fastest = std::min(plain_fastest, fastest[1]);
      std::printf(" %.2f |", fastest[0] / fastest[1]);
    }
    std::printf(" %.2f |\n", 1e9 * plain_fastest / static_cast<double>(w.m));
  }
  return 0;
}
