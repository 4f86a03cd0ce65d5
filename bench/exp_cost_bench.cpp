// The cost of the correctly rounded exp (-DRBF_EXP=correctly_rounded) per
// kernel value, against the platform's libm exp, in one run: (a) exp alone on
// the exp arguments of the workloads below, (b) expansion_value and
// expansion_norm of the kernel built both ways (the correctly rounded build is
// compiled a second time under the namespace rbf_cr, exp_cost_kernel_cr.cpp),
// and a third time with the exp called lane by lane (cr_scalar: the lanes
// before they had the exp's fast path), and (c) the norm, points, gradients
// and kernel matrix of both builds. All three are timed interleaved in the
// same iterations; the ratios are over the platform's time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "exp_bound.h"
#include "exp_cost_kernel_cr.h"
#include "rbf_exp.h"
#include "rbf_kernel.h"
#include "seconds.h"

namespace {

struct Workload {
  int32_t d;
  int32_t n;
  double sigma;
};

// As in expansion_bench.cpp; the last is the sparse regime (nearly every
// kernel value underflows, exp skipped).
const Workload kWorkloads[] = {{2, 400000, 0.8}, {8, 400000, 2}, {32, 100000, 5}, {3, 400000, 0.05}};

struct Inputs {
  std::vector<double> weights, centers, x, args;
};

Inputs random_inputs(const Workload& w) {
  std::mt19937_64 rng(1234);
  std::normal_distribution<double> randn;
  Inputs in;
  in.weights.resize(w.n);
  in.centers.resize(static_cast<size_t>(w.n) * w.d);
  in.x.resize(w.d);
  for (double& v : in.weights) v = randn(rng);
  for (double& v : in.centers) v = randn(rng);
  for (double& v : in.x) v = randn(rng);
  in.args = exp_arguments(in.centers.data(), w.n, in.x.data(), 1, w.d, w.sigma);
  return in;
}

template <typename F>
double time_once(F&& f) {
  return seconds([&] { benchmark::DoNotOptimize(f()); });
}

void report(benchmark::State& state, double platform, double cr, double cr_scalar, int64_t values) {
  state.counters["platform_ns"] = platform / values * 1e9;
  state.counters["cr_ns"] = cr / values * 1e9;
  state.counters["cr_scalar_ns"] = cr_scalar / values * 1e9;
  state.counters["cr_over_platform"] = cr / platform;
  state.counters["cr_scalar_over_platform"] = cr_scalar / platform;
}

// (a) exp alone, summed in order: the platform's, the correctly rounded one
// through the lanes the dispatch takes (into a buffer, then summed), and the
// scalar function.
void BM_ExpAlone(benchmark::State& state) {
  const Workload w = kWorkloads[state.range(0)];
  const Inputs in = random_inputs(w);
  std::vector<double> out(in.args.size());
  double platform = 0, cr = 0, cr_scalar = 0;
  for (auto _ : state) {
    platform += time_once([&] { return exp_bound(in.args); });
    cr += time_once([&] {
      exp_cost_cr::kernel_exps(in.args.data(), static_cast<int32_t>(in.args.size()), out.data());
      double s = 0;
      for (double v : out) s = s + v;
      return s;
    });
    cr_scalar += time_once([&] {
      double s = 0;
      for (double a : in.args) s = s + rbf::correctly_rounded_exp(a);
      return s;
    });
  }
  report(state, platform, cr, cr_scalar, static_cast<int64_t>(state.iterations()) * w.n);
}

// The three builds' calls of one workload timed in turn in each iteration:
// call(0) the platform's, call(1) the correctly rounded, call(2) the same
// with the exp called lane by lane; `values` kernel values a call.
template <typename Call>
void interleaved(benchmark::State& state, int64_t values, Call call) {
  double platform = 0, cr = 0, cr_scalar = 0;
  for (auto _ : state) {
    platform += time_once([&] { return call(0); });
    cr += time_once([&] { return call(1); });
    cr_scalar += time_once([&] { return call(2); });
  }
  report(state, platform, cr, cr_scalar, static_cast<int64_t>(state.iterations()) * values);
}

// (b) the kernel's expansion value, each build over the same inputs.
void BM_ExpansionValue(benchmark::State& state) {
  const Workload w = kWorkloads[state.range(0)];
  const Inputs in = random_inputs(w);
  const auto value = [&](int build) {
    const auto f = build == 0 ? rbf::expansion_value
                   : build == 1 ? exp_cost_cr::expansion_value
                                : exp_cost_cr_scalar::expansion_value;
    return f(in.weights.data(), in.centers.data(), w.d, w.n, in.x.data(), w.sigma);
  };
  interleaved(state, w.n, value);
}

// (c) the other entry points at d = 8 (the gateways' workloads of
// doc/performance.md): the norm of 2000 centers, the values and the
// gradients of 2000 centers at 2000 points, and a 2000 x 2000 kernel matrix.
constexpr int32_t kD = 8, kN = 2000;
constexpr double kSigma = 2.0;

struct Builds {
  decltype(&rbf::expansion_norm) norm;
  decltype(&rbf::expansion_value_at_points) points;
  decltype(&rbf::expansion_gradient_at_points) gradients;
  decltype(&rbf::kernel_matrix_columns) matrix;
};
const Builds kBuilds[] = {
    {rbf::expansion_norm, rbf::expansion_value_at_points, rbf::expansion_gradient_at_points,
     rbf::kernel_matrix_columns},
    {exp_cost_cr::expansion_norm, exp_cost_cr::expansion_value_at_points,
     exp_cost_cr::expansion_gradient_at_points, exp_cost_cr::kernel_matrix_columns},
    {exp_cost_cr_scalar::expansion_norm, exp_cost_cr_scalar::expansion_value_at_points,
     exp_cost_cr_scalar::expansion_gradient_at_points, exp_cost_cr_scalar::kernel_matrix_columns},
};

void BM_EntryPoints(benchmark::State& state) {
  const Inputs in = random_inputs({kD, kN, kSigma});
  const Inputs at = random_inputs({kD, kN, kSigma * 1.25});  // other points: centers of another draw
  std::vector<double> out(static_cast<size_t>(kN) * kN), values(kN);
  const double* w = in.weights.data();
  const double* c = in.centers.data();
  const double* x = at.centers.data();
  switch (state.range(0)) {
    case 0:
      state.SetLabel("norm, 2000 centers");
      interleaved(state, int64_t{kN} * kN, [&](int b) { return kBuilds[b].norm(w, c, kD, kN, kSigma); });
      break;
    case 1:
      state.SetLabel("points, 2000 x 2000");
      interleaved(state, int64_t{kN} * kN, [&](int b) {
        kBuilds[b].points(w, c, kD, kN, x, kN, kSigma, values.data());
        return values[kN - 1];
      });
      break;
    case 2:
      state.SetLabel("gradients and values, 2000 x 2000");
      interleaved(state, int64_t{kN} * kN, [&](int b) {
        kBuilds[b].gradients(w, c, kD, kN, x, kN, kSigma, out.data(), values.data());
        return out[0] + values[kN - 1];
      });
      break;
    default:
      state.SetLabel("kernel matrix, 2000 x 2000");
      interleaved(state, int64_t{kN} * kN, [&](int b) {
        kBuilds[b].matrix(c, kD, kN, x, 0, kN, kSigma, out.data());
        return out[out.size() - 1];
      });
  }
}

void workload_args(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(sizeof kWorkloads / sizeof kWorkloads[0]); ++i) b->Arg(i);
}

BENCHMARK(BM_ExpAlone)->Apply(workload_args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpansionValue)->Apply(workload_args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryPoints)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
