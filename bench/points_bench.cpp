// Time per kernel value of expansion_value_at_points, measured side by side
// in the same iterations with (a) a loop of expansion_value calls, one per
// point (what a loop of rbfeval calls runs, without the host's cost per
// call), and (b) the exp bound: one libm exp per kernel value over the same
// arguments, summed in order, below which no exact implementation goes
// except where exp's value is known. Ratios are the batch's time over theirs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "rbf_kernel.h"
#include "exp_bound.h"
#include "last_rows.h"
#include "seconds.h"

namespace {

struct Workload {
  int32_t d, n, m;
  double sigma;
};

// Few centers at many points (the per-call cost dominates a loop of calls),
// and many centers at many points (the kernel values dominate).
const Workload kWorkloads[] = {{2, 50, 10000, 0.8}, {8, 2000, 2000, 2.0}};


struct Row {
  double ns_per_kernel, vs_loop, vs_exp, exp_ns;
};
LastRows<Row> g_rows;

void run(benchmark::State& state, const Workload& w, const std::string& name) {
  std::mt19937_64 rng(77);
  std::normal_distribution<double> randn;
  std::vector<double> weights(w.n), centers(static_cast<std::size_t>(w.n) * w.d),
      points(static_cast<std::size_t>(w.m) * w.d);
  for (double& v : weights) v = randn(rng);
  for (double& v : centers) v = randn(rng);
  for (double& v : points) v = randn(rng);
  const std::vector<double> args =
      exp_arguments(centers.data(), w.n, points.data(), w.m, w.d, w.sigma);
  std::vector<double> batch(w.m), loop(w.m);
  double batch_s = 0, loop_s = 0, bound_s = 0, bound = 0;
  for (auto _ : state) {
    const double t = seconds([&] {
      rbf::expansion_value_at_points(weights.data(), centers.data(), w.d, w.n, points.data(), w.m,
                                     w.sigma, batch.data());
    });
    benchmark::DoNotOptimize(batch.data());
    loop_s += seconds([&] {
      for (int32_t j = 0; j < w.m; ++j) {
        loop[j] = rbf::expansion_value(weights.data(), centers.data(), w.d, w.n,
                                       points.data() + static_cast<std::size_t>(j) * w.d, w.sigma);
      }
    });
    benchmark::DoNotOptimize(loop.data());
    bound_s += seconds([&] { bound = exp_bound(args); });
    benchmark::DoNotOptimize(bound);
    batch_s += t;
    state.SetIterationTime(t);
  }
  if (std::memcmp(batch.data(), loop.data(), batch.size() * sizeof(double)) != 0) {
    state.SkipWithError("a value differs from expansion_value's at that point");
    return;
  }
  const double kernels = static_cast<double>(w.n) * w.m * static_cast<double>(state.iterations());
  const Row row{1e9 * batch_s / kernels, batch_s / loop_s, batch_s / bound_s, 1e9 * bound_s / kernels};
  state.counters["ns_per_kernel"] = row.ns_per_kernel;
  state.counters["vs_loop"] = row.vs_loop;
  state.counters["vs_exp"] = row.vs_exp;
  g_rows.keep(name, row);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Workload& w : kWorkloads) {
    char name[96];
    std::snprintf(name, sizeof name, "points d=%d n=%d m=%d sigma=%g", w.d, w.n, w.m, w.sigma);
    const std::string label = name;
    benchmark::RegisterBenchmark(name, [w, label](benchmark::State& s) { run(s, w, label); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  if (!run_registered_benchmarks(argc, argv)) return 1;

  std::printf("\n| workload | ns per kernel value | vs loop of expansion_value | vs exp bound | exp ns |\n");
  std::printf("|---|---|---|---|---|\n");
  for (const auto& [name, row] : g_rows) {
    std::printf("| %s | %.2f | %.2f | %.2f | %.2f |\n", name.c_str(), row.ns_per_kernel, row.vs_loop,
                row.vs_exp, row.exp_ns);
  }
  return 0;
}
