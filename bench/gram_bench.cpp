// Time per entry of the kernel matrix (rbfgram's kernel), measured side by
// side in the same iterations with (a) the symmetric form, B the very array
// A, each pair computed once and mirrored, (b) the plain loop, one entry at
// a time, and (c) the exp bound: one libm exp per entry over the same
// arguments, summed in order. Ratios are the general call's time over
// theirs, and the symmetric call's over the general one's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "rbf_kernel.h"
#include "rbf_gram.h"
#include "rbf_plain_loops.h"
#include "exp_bound.h"
#include "last_rows.h"
#include "seconds.h"

namespace {

struct Workload {
  int32_t d, m;
  double sigma;
};

// Square Gram matrices of m points: the two shapes rbfgram's goals name.
const Workload kWorkloads[] = {{8, 2000, 2.0}, {2, 3000, 0.8}};

struct Row {
  double ns_per_entry, vs_exp, vs_plain, symmetric_vs_general, exp_ns;
};
LastRows<Row> g_rows;

void run(benchmark::State& state, const Workload& w, const std::string& name) {
  std::mt19937_64 rng(91);
  std::normal_distribution<double> randn;
  const std::size_t entries = static_cast<std::size_t>(w.m) * w.m;
  std::vector<double> a(static_cast<std::size_t>(w.m) * w.d);
  for (double& v : a) v = randn(rng);
  const std::vector<double> b = a;  // a copy: the general path
  const std::vector<double> args = exp_arguments(a.data(), w.m, b.data(), w.m, w.d, w.sigma);
  std::vector<double> general(entries), symmetric(entries), plain(entries);
  double general_s = 0, symmetric_s = 0, plain_s = 0, bound_s = 0, bound = 0;
  for (auto _ : state) {
    const double t = seconds([&] {
      rbf::kernel_matrix_columns(a.data(), w.d, w.m, b.data(), 0, w.m, w.sigma, general.data());
    });
    benchmark::DoNotOptimize(general.data());
    symmetric_s += seconds([&] {
      rbf::kernel_matrix_symmetric_columns(a.data(), w.d, w.m, 0, w.m, w.sigma, symmetric.data());
    });
    benchmark::DoNotOptimize(symmetric.data());
    plain_s += seconds([&] {
      rbf::paths::kernel_matrix_columns_on(RBF_PATH_OF(plain), a.data(), w.d, w.m,
                                           b.data(), 0, w.m, w.sigma, plain.data());
    });
    benchmark::DoNotOptimize(plain.data());
    bound_s += seconds([&] { bound = exp_bound(args); });
    benchmark::DoNotOptimize(bound);
    general_s += t;
    state.SetIterationTime(t);
  }
  if (std::memcmp(general.data(), plain.data(), entries * sizeof(double)) != 0 ||
      std::memcmp(general.data(), symmetric.data(), entries * sizeof(double)) != 0) {
    state.SkipWithError("an entry differs between the general, symmetric and plain forms");
    return;
  }
  const double all = static_cast<double>(entries) * static_cast<double>(state.iterations());
  const Row row{1e9 * general_s / all, general_s / bound_s, general_s / plain_s,
                symmetric_s / general_s, 1e9 * bound_s / all};
  state.counters["ns_per_entry"] = row.ns_per_entry;
  state.counters["vs_exp"] = row.vs_exp;
  state.counters["symmetric_vs_general"] = row.symmetric_vs_general;
  g_rows.keep(name, row);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Workload& w : kWorkloads) {
    char name[96];
    std::snprintf(name, sizeof name, "gram d=%d m=n=%d sigma=%g", w.d, w.m, w.sigma);
    const std::string label = name;
    benchmark::RegisterBenchmark(name, [w, label](benchmark::State& s) { run(s, w, label); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  if (!run_registered_benchmarks(argc, argv)) return 1;

  std::printf("\n| workload | ns per entry | vs exp bound | vs plain loop | symmetric vs general | exp ns |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const auto& [name, row] : g_rows) {
    std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %.2f |\n", name.c_str(), row.ns_per_entry,
                row.vs_exp, row.vs_plain, row.symmetric_vs_general, row.exp_ns);
  }
  return 0;
}
