// Time per kernel value of expansion_value and expansion_norm, each measured
// side by side in the same iterations with (a) the plain loop and (b) the exp
// bound: one libm exp per kernel value over the same arguments, summed in
// order, the cost no exact implementation can go below except where exp's
// value is known. Ratios are the path's time over theirs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "rbf_cpu_features.h"
#include "rbf_kernel.h"
#include "rbf_lane_paths.h"
#include "rbf_plain_loops.h"
#include "exp_bound.h"
#include "last_rows.h"
#include "seconds.h"

namespace {

struct Workload {
  int32_t d;
  int32_t n;
  double sigma;
};

// The last of each is the sparse regime: nearly every kernel value underflows.
const Workload kNormWorkloads[] = {{2, 1500, 0.8}, {8, 1500, 2}, {32, 800, 5}, {3, 1500, 0.05}};
const Workload kValueWorkloads[] = {
    {2, 400000, 0.8}, {8, 400000, 2}, {32, 100000, 5}, {3, 400000, 0.05}};

struct Inputs {
  std::vector<double> weights, centers, x;
};

Inputs random_inputs(const Workload& w) {
  std::mt19937_64 rng(1234);
  std::normal_distribution<double> randn;
  Inputs in;
  in.weights.resize(w.n);
  in.centers.resize(static_cast<std::size_t>(w.n) * w.d);
  in.x.resize(w.d);
  for (double& v : in.weights) v = randn(rng);
  for (double& v : in.centers) v = randn(rng);
  for (double& v : in.x) v = randn(rng);
  return in;
}

// A plain sequential read of `count` doubles, summed into 8 chains so that
// the additions keep up with memory: the least time any pass over the
// centers takes.
double read_all(const double* p, std::size_t count) {
  double s[8] = {};
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (int k = 0; k < 8; ++k) s[k] = s[k] + p[i + k];
  }
  for (; i < count; ++i) s[0] = s[0] + p[i];
  return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
}

struct Row {
  double ns_per_kernel, vs_plain, vs_exp;
  // Against the read of the centers and the larger of the two floors (exp
  // bound, read); 0 where the centers stay in the cache (the norm).
  double vs_read, vs_floor;
};
// Every run of each benchmark, by name, in registration order. Google
// Benchmark runs a benchmark a few times to pick its iteration count before
// the measured repetitions, so only the last kRepetitions runs count.
std::vector<std::pair<std::string, std::vector<Row>>> g_rows;
int g_repetitions = 1;

void record(const std::string& name, const Row& row) {
  for (auto& entry : g_rows) {
    if (entry.first == name) {
      entry.second.push_back(row);
      return;
    }
  }
  g_rows.emplace_back(name, std::vector<Row>{row});
}

// Median and range of one field over the last g_repetitions runs.
struct Spread {
  double median, low, high;
};
Spread spread(const std::vector<Row>& runs, double Row::*field) {
  const std::size_t count = std::min<std::size_t>(runs.size(), g_repetitions);
  std::vector<double> v;
  for (std::size_t i = runs.size() - count; i < runs.size(); ++i) v.push_back(runs[i].*field);
  std::sort(v.begin(), v.end());
  const std::size_t mid = v.size() / 2;
  const double median = v.size() % 2 ? v[mid] : 0.5 * (v[mid - 1] + v[mid]);
  return {median, v.front(), v.back()};
}

// Runs `path`, the read of the centers (when `streamed` is given), the plain
// loop and the exp bound in turn in every iteration, so that all see the
// same clock and cache conditions; the path and the read both come after
// the plain loop's pass over the same centers.
template <class Path, class Plain>
void measure(benchmark::State& state, const std::string& name, double kernels,
             const std::vector<double>& args, const std::vector<double>* streamed, Path path,
             Plain plain) {
  double path_s = 0, plain_s = 0, bound_s = 0, read_s = 0;
  double result = 0, plain_result = 0, bound_result = 0, read_result = 0;
  for (auto _ : state) {
    const double t = seconds([&] { result = path(); });
    benchmark::DoNotOptimize(result);
    if (streamed != nullptr) {
      read_s += seconds([&] { read_result = read_all(streamed->data(), streamed->size()); });
      benchmark::DoNotOptimize(read_result);
    }
    plain_s += seconds([&] { plain_result = plain(); });
    benchmark::DoNotOptimize(plain_result);
    bound_s += seconds([&] { bound_result = exp_bound(args); });
    benchmark::DoNotOptimize(bound_result);
    path_s += t;
    state.SetIterationTime(t);
  }
  if (std::memcmp(&result, &plain_result, sizeof result) != 0) {
    state.SkipWithError("result differs from the plain loop");
    return;
  }
  const double iterations = static_cast<double>(state.iterations());
  Row row{1e9 * path_s / iterations / kernels, path_s / plain_s, path_s / bound_s, 0, 0};
  if (streamed != nullptr) {
    row.vs_read = path_s / read_s;
    row.vs_floor = path_s / std::max(read_s, bound_s);
    state.counters["vs_read"] = row.vs_read;
  }
  state.counters["ns_per_kernel"] = row.ns_per_kernel;
  state.counters["exp_ns"] = 1e9 * bound_s / iterations / kernels;
  state.counters["vs_plain"] = row.vs_plain;
  state.counters["vs_exp"] = row.vs_exp;
  record(name, row);
}

}  // namespace

namespace {

struct Path {
  std::string name;
  decltype(&rbf::plain::expansion_value) value;
  decltype(&rbf::plain::expansion_norm) norm;
  std::string skip;  // why it does not run here, or empty
};

// The public entry (which picks the path per call), then every row of the
// kernel's list of paths: the portable lanes are what MSVC and CPUs without
// lanes of their own run.
std::vector<Path> benchmarked_paths() {
  std::vector<Path> paths = {{"dispatched", rbf::expansion_value, rbf::expansion_norm, ""}};
  for (const rbf::paths::LanePath& path : rbf::paths::lane_paths(rbf::cpu::features())) {
    std::string skip;
    if (!path.runs_here) skip = std::string("no ") + path.cpu_needs + " on this CPU";
    paths.push_back({path.name, path.path.expansion_value_function(), path.path.expansion_norm_function(), skip});
  }
  return paths;
}

std::string workload_name(const char* op, const Workload& w) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s d=%d n=%d sigma=%g", op, w.d, w.n, w.sigma);
  return buf;
}

// The CPU check runs on every call large enough to ask (nothing is
// remembered), so its cost is part of every such call: each way of asking,
// per call, and the dispatch of a call too small to ask.
struct CpuCheck {
  const char* name;
  rbf::cpu::Features (*ask)();
};

#if RBF_CPU_CHECK_X86
// For comparison only: GCC's builtin, which reads the CPU model a libgcc
// constructor fills in when the library loads (state the plug-ins avoid).
rbf::cpu::Features by_gcc_cpu_model() {
  __builtin_cpu_init();
  rbf::cpu::Features found;
  if (__builtin_cpu_supports("avx2")) found.present |= rbf::cpu::kAvx2;
  if (__builtin_cpu_supports("fma")) found.present |= rbf::cpu::kFma;
  if (__builtin_cpu_supports("avx512f")) found.present |= rbf::cpu::kAvx512f;
  if (__builtin_cpu_supports("avx512vl")) found.present |= rbf::cpu::kAvx512vl;
  return found;
}
#endif

rbf::cpu::Features small_call_dispatch() {
  rbf::cpu::Features found;
  if (rbf::paths::selected_path(2, rbf::cpu::kWorthAskingFrom - 1,
                                rbf::cpu::kWorthAskingFrom - 1).width == 4) {
    found.present |= rbf::cpu::kAvx2;
  }
  return found;
}

std::vector<CpuCheck> cpu_checks() {
  std::vector<CpuCheck> checks;
#if RBF_CPU_CHECK_X86
  checks.push_back({"cpu::features (the dispatch's)", rbf::cpu::features});
#if RBF_HAVE_SYSTEM_CPU_FEATURES
  checks.push_back({"the system's record", rbf::cpu::features_by_system});
#endif
  checks.push_back({"CPUID 1, 7 + XGETBV (AVX2 and AVX-512)", rbf::cpu::features_by_cpuid});
  checks.push_back({"__builtin_cpu_supports (not used)", by_gcc_cpu_model});
#endif
  checks.push_back({"dispatch of a call too small to ask", small_call_dispatch});
  return checks;
}

// The paths this CPU does not run, and why.
std::vector<std::string> g_skipped;

// The final run of each check, by name.
LastRows<double> g_check_ns;

void record_check(const std::string& name, double ns) { g_check_ns.keep(name, ns); }

void register_all() {
  for (const CpuCheck& check : cpu_checks()) {
    benchmark::RegisterBenchmark(("cpu check: " + std::string(check.name)).c_str(),
                                 [check](benchmark::State& state) {
                                   rbf::cpu::Features answer;
                                   for (auto _ : state) {
                                     answer = check.ask();
                                     benchmark::DoNotOptimize(answer);
                                   }
                                   constexpr int kCalls = 20000;
                                   const double ns = 1e9 * seconds([&] {
                                     for (int i = 0; i < kCalls; ++i) {
                                       answer = check.ask();
                                       benchmark::DoNotOptimize(answer);
                                     }
                                   }) / kCalls;
                                   state.counters["ns_per_call"] = ns;
                                   record_check(check.name, ns);
                                 });
  }
  for (const Path& path : benchmarked_paths()) {
    if (!path.skip.empty()) {
      benchmark::RegisterBenchmark(("all workloads " + path.name).c_str(),
                                   [path](benchmark::State& state) {
                                     state.SkipWithError(("skipped: " + path.skip).c_str());
                                     for (auto _ : state) {
                                     }
                                   });
      g_skipped.push_back(path.name + ": " + path.skip);
      continue;
    }
    for (const Workload& w : kValueWorkloads) {
      const std::string name = workload_name("value", w) + " " + path.name;
      benchmark::RegisterBenchmark(name.c_str(), [w, path, name](benchmark::State& state) {
        const Inputs in = random_inputs(w);
        const std::vector<double> args =
            exp_arguments(in.centers.data(), w.n, in.x.data(), 1, w.d, w.sigma);
        const double* c = in.centers.data();
        const double* wt = in.weights.data();
        const double* x = in.x.data();
        measure(state, name, w.n, args, &in.centers,
                [&] { return path.value(wt, c, w.d, w.n, x, w.sigma); },
                [&] { return rbf::plain::expansion_value(wt, c, w.d, w.n, x, w.sigma); });
      })->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    for (const Workload& w : kNormWorkloads) {
      const std::string name = workload_name("norm", w) + " " + path.name;
      benchmark::RegisterBenchmark(name.c_str(), [w, path, name](benchmark::State& state) {
        const Inputs in = random_inputs(w);
        // Every (i, j) pair; the squared distance of c_j and c_i is that of
        // c_i and c_j, bit for bit.
        const std::vector<double> args =
            exp_arguments(in.centers.data(), w.n, in.centers.data(), w.n, w.d, w.sigma);
        const double* c = in.centers.data();
        const double* wt = in.weights.data();
        measure(state, name, static_cast<double>(w.n) * w.n, args, nullptr,
                [&] { return path.norm(wt, c, w.d, w.n, w.sigma); },
                [&] { return rbf::plain::expansion_norm(wt, c, w.d, w.n, w.sigma); });
      })->UseManualTime()->Unit(benchmark::kMillisecond);
    }
  }
}

// Small calls, where the CPU check may cost more than AVX2 gains: the
// time per call of the baseline lanes and of AVX2 (without asking), taken in
// turn, for value calls of n centers and norm calls of n centers (n * n
// kernel values). rbf_cpu_features.h's kWorthAskingFrom is chosen from this table
// and the cost per check above.
void print_small_calls() {
  const std::vector<Path> paths = benchmarked_paths();
  const Path* avx2 = nullptr;
  const Path* baseline = nullptr;
  for (const Path& path : paths) {
    if (path.name == "avx2" && path.skip.empty()) avx2 = &path;
    if (path.name == "sse2") baseline = &path;
  }
  if (avx2 == nullptr || baseline == nullptr) {
    std::printf("\nsmall calls: no AVX2 and SSE2 lanes to compare here\n");
    return;
  }
  std::printf("\nSmall calls, ns per call (median of %d runs taken in turn):\n\n"
              "| call | d | kernel values | sse2 | avx2 | avx2 / sse2 |\n|---|---|---|---|---|---|\n",
              g_repetitions);
  struct Small {
    bool norm;
    int32_t d, n;
  };
  std::vector<Small> calls;
  for (int32_t d : {2, 8, 32}) {
    for (int32_t n : {1, 2, 4, 8, 16, 24, 32, 48, 64, 96, 128, 256}) calls.push_back({false, d, n});
    for (int32_t n : {2, 4, 6, 8, 12, 16}) calls.push_back({true, d, n});
  }
  for (const Small& call : calls) {
    const Inputs in = random_inputs({call.d, call.n, 1.0});
    const double sigma = std::sqrt(2.0 * call.d);
    const double* w = in.weights.data();
    const double* c = in.centers.data();
    const double* x = in.x.data();
    const int reps = std::max(200, 200000 / (call.norm ? call.n * call.n : call.n) / call.d);
    auto time = [&](const Path& path) {
      double sink = 0.0;
      const double t = seconds([&] {
        for (int r = 0; r < reps; ++r) {
          sink = sink + (call.norm ? path.norm(w, c, call.d, call.n, sigma)
                                   : path.value(w, c, call.d, call.n, x, sigma));
        }
      });
      benchmark::DoNotOptimize(sink);
      return 1e9 * t / reps;
    };
    std::vector<double> sse2_ns, avx2_ns, ratio;
    for (int run = 0; run < std::max(5, g_repetitions); ++run) {
      const double a = time(*baseline);
      const double b = time(*avx2);
      sse2_ns.push_back(a);
      avx2_ns.push_back(b);
      ratio.push_back(b / a);
    }
    auto median = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    std::printf("| %s | %d | %lld | %.1f | %.1f | %.2f |\n", call.norm ? "norm" : "value", call.d,
                static_cast<long long>(call.norm ? int64_t{call.n} * call.n : call.n),
                median(sse2_ns), median(avx2_ns), median(ratio));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Several repetitions unless told otherwise: the machine may be shared.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5";
  std::string min_time = "--benchmark_min_time=0.2";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_repetitions=", 24) == 0) repetitions = argv[i];
    if (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0) min_time = argv[i];
  }
  g_repetitions = std::max(1, std::atoi(repetitions.c_str() + 24));
  args.push_back(repetitions.data());
  args.push_back(min_time.data());
  argc = static_cast<int>(args.size());
  argv = args.data();
  register_all();
  if (!run_registered_benchmarks(argc, argv)) return 1;

  std::printf("\nMedians (range) over %d repetitions; ratios are the path's time over the\n"
              "plain loop's and the exp bound's, measured in the same iterations.\n\n",
              g_repetitions);
  std::printf("| workload | path | ns per kernel value | vs plain loop | vs exp bound |"
              " vs read of the centers | vs the larger floor |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const auto& [name, runs] : g_rows) {
    const std::size_t cut = name.rfind(' ');
    std::printf("| %s | %s | %.2f", name.substr(0, cut).c_str(), name.substr(cut + 1).c_str(),
                spread(runs, &Row::ns_per_kernel).median);
    for (double Row::*field : {&Row::vs_plain, &Row::vs_exp, &Row::vs_read, &Row::vs_floor}) {
      const Spread ratio = spread(runs, field);
      if (ratio.median == 0) {
        std::printf(" | -");
      } else {
        std::printf(" | %.2f (%.2f-%.2f)", ratio.median, ratio.low, ratio.high);
      }
    }
    std::printf(" |\n");
  }
  for (const std::string& skipped : g_skipped) std::printf("\nskipped %s\n", skipped.c_str());
  if (!g_check_ns.empty()) {
    std::printf("\n| CPU check | ns per call |\n|---|---|\n");
    for (const auto& [name, ns] : g_check_ns) std::printf("| %s | %.1f |\n", name.c_str(), ns);
  }
  print_small_calls();
  return 0;
}
