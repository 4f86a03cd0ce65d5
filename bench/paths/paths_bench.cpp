// Each public entry point of the kernel against a plain loop of the same
// order written here (one rounded operation at a time, the libm exp), on the
// workloads of doc/performance.md, in one process: the path the dispatch
// takes on this CPU as the environment leaves it (GLIBC_TUNABLES can
// withhold features; an RBF_PORTABLE_ONLY build has only the portable
// lanes). Uses rbf_kernel.h alone, so that it builds against any commit's
// kernel (make bench-compare).
//
// Prints one line per workload: name, path taken, seconds of the kernel's
// call and of the plain loop (medians of runs taken in turn, each of one or
// more calls: the seconds are a run's), then whether
// their bits agree (--profile: the kernel's calls alone). A differing bit is reported and ends the run with exit 1;
// bench/paths_table.py reads the lines and prints the ratios.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rbf_exp.h"
#include "rbf_kernel.h"
#if RBF_BENCH_HAVE_BUILD_FACTS
#include "rbf_build_facts.h"
#endif

namespace {

// ---- The plain loops: the orders rbf_kernel.h documents, written out. ----
// Exp is the build's: libm's, or the library's correctly rounded one, called
// directly (a template argument, not a pointer).

double libm_exp(double x) { return std::exp(x); }

template <double (*Exp)(double)>
double plain_kernel(const double* a, const double* b, int32_t d, double sigma) {
  double s = 0.0;
  for (int32_t k = 0; k < d; ++k) {
    const double t = a[k] - b[k];
    const double t2 = t * t;
    s = s + t2;
  }
  double u = s / sigma;
  u = u / sigma;
  return Exp(-u);
}

template <double (*Exp)(double)>
double plain_value(const double* w, const double* c, int32_t d, int32_t n, const double* x,
                   double sigma) {
  double f = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double t = plain_kernel<Exp>(c + static_cast<std::size_t>(i) * d, x, d, sigma) * w[i];
    f = f + t;
  }
  return f;
}

template <double (*Exp)(double)>
double plain_norm(const double* w, const double* c, int32_t d, int32_t n, double sigma) {
  double total = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      const double k = plain_kernel<Exp>(c + static_cast<std::size_t>(i) * d,
                                    c + static_cast<std::size_t>(j) * d, d, sigma);
      const double ww = w[i] * w[j];
      const double t = k * ww;
      total = total + t;
    }
  }
  return std::sqrt(total);
}

template <double (*Exp)(double)>
void plain_points(const double* w, const double* c, int32_t d, int32_t n, const double* x,
                  int32_t m, double sigma, double* values) {
  for (int32_t j = 0; j < m; ++j) {
    values[j] = plain_value<Exp>(w, c, d, n, x + static_cast<std::size_t>(j) * d, sigma);
  }
}

template <double (*Exp)(double)>
void plain_gradient(const double* w, const double* c, int32_t d, int32_t n, const double* x,
                    int32_t m, double sigma, double* g, double* values) {
  std::vector<double> s(d);
  for (int32_t j = 0; j < m; ++j) {
    const double* xj = x + static_cast<std::size_t>(j) * d;
    std::fill(s.begin(), s.end(), 0.0);
    double f = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      const double* ci = c + static_cast<std::size_t>(i) * d;
      const double t = w[i] * plain_kernel<Exp>(ci, xj, d, sigma);
      f = f + t;
      for (int32_t r = 0; r < d; ++r) {
        const double diff = ci[r] - xj[r];
        const double p = t * diff;
        s[r] = s[r] + p;
      }
    }
    values[j] = f;
    for (int32_t r = 0; r < d; ++r) {
      double q = s[r] / sigma;
      q = q / sigma;
      g[r + static_cast<std::size_t>(j) * d] = 2.0 * q;
    }
  }
}

template <double (*Exp)(double)>
void plain_matrix(const double* a, int32_t d, int32_t m, const double* b, int32_t n, double sigma,
                  double* k) {
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < m; ++i) {
      k[i + static_cast<std::size_t>(j) * m] = plain_kernel<Exp>(
          a + static_cast<std::size_t>(i) * d, b + static_cast<std::size_t>(j) * d, d, sigma);
    }
  }
}

// ---- Workloads ----

enum class Kind { kNorm, kValue, kPoints, kGradient, kMatrix, kSymmetricMatrix };

struct Workload {
  const char* name;
  Kind kind;
  int32_t d, n, m;  // m: points (or the matrix's rows); unused by norm and value
  double sigma;
};

// doc/performance.md's workloads: the norm and one value, dense (d = 2, 8,
// 32) and sparse (sigma 0.05, nearly every kernel value underflows); values
// and gradients at a batch of points; kernel matrices, general and symmetric.
const Workload kWorkloads[] = {
    {"norm d=2 n=1500", Kind::kNorm, 2, 1500, 0, 0.8},
    {"norm d=8 n=1500", Kind::kNorm, 8, 1500, 0, 2.0},
    {"norm d=32 n=800", Kind::kNorm, 32, 800, 0, 5.0},
    {"norm sparse d=3 n=1500 sigma=0.05", Kind::kNorm, 3, 1500, 0, 0.05},
    {"value d=2 n=400000", Kind::kValue, 2, 400000, 0, 0.8},
    {"value d=8 n=400000", Kind::kValue, 8, 400000, 0, 2.0},
    {"value d=32 n=100000", Kind::kValue, 32, 100000, 0, 5.0},
    {"value sparse d=3 n=400000 sigma=0.05", Kind::kValue, 3, 400000, 0, 0.05},
    {"points d=2 n=50 m=10000", Kind::kPoints, 2, 50, 10000, 0.8},
    {"points d=8 n=2000 m=2000", Kind::kPoints, 8, 2000, 2000, 2.0},
    {"gradient d=8 n=2000 m=2000", Kind::kGradient, 8, 2000, 2000, 2.0},
    {"gradient d=32 n=500 m=500", Kind::kGradient, 32, 500, 500, 5.0},
    {"matrix d=8 2000x2000", Kind::kMatrix, 8, 2000, 2000, 2.0},
    {"matrix d=2 3000x3000", Kind::kMatrix, 2, 3000, 3000, 0.8},
    {"matrix symmetric d=8 2000x2000", Kind::kSymmetricMatrix, 8, 2000, 2000, 2.0},
};

struct Data {
  std::vector<double> weights, centers, points;
};

Data workload_data(const Workload& w) {
  std::mt19937_64 rng(20270103);
  std::normal_distribution<double> randn;
  Data data;
  data.weights.resize(w.n);
  data.centers.resize(static_cast<std::size_t>(w.n) * w.d);
  data.points.resize(static_cast<std::size_t>(std::max(w.m, 1)) * w.d);
  for (double& v : data.weights) v = randn(rng);
  for (double& v : data.centers) v = randn(rng);
  for (double& v : data.points) v = randn(rng);
  return data;
}

double seconds_of(const std::function<void()>& f) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 == 1 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

// Where the two results' bit patterns first differ, or -1.
int64_t first_difference(const std::vector<double>& x, const std::vector<double>& y) {
  for (std::size_t i = 0; i < x.size(); ++i) {
    uint64_t bx, by;
    std::memcpy(&bx, &x[i], sizeof bx);
    std::memcpy(&by, &y[i], sizeof by);
    if (bx != by) return static_cast<int64_t>(i);
  }
  return -1;
}

std::string path_taken(int32_t d) {
#if RBF_BENCH_HAVE_BUILD_FACTS
  std::string path = rbf::build_facts(d).path;
  for (char& ch : path) {
    if (ch == '\t' || ch == '\n') ch = ' ';
  }
  return path;
#else
  (void)d;
  return "(this kernel does not say)";
#endif
}

// As CMake's RBF_EXP named it for the kernel built here.
std::string exp_of_build() { return RBF_BENCH_CORRECTLY_ROUNDED ? "correctly_rounded" : "platform"; }

// Every workload (those whose name holds `only`, if given) against the
// plain loops over Exp; 1 where a result's bits differ.
// With `profile`, only the kernel's calls run (for perf record): no plain
// loop, no bits compared.
template <double (*Exp)(double)>
int run_workloads(int calls, const char* only, bool profile) {
  int differing = 0;
  for (const Workload& w : kWorkloads) {
    if (only != nullptr && std::strstr(w.name, only) == nullptr) continue;
#if !RBF_BENCH_HAVE_GRADIENT
    if (w.kind == Kind::kGradient) {
      std::printf("# %s skipped: this kernel has no expansion_gradient_at_points\n", w.name);
      continue;
    }
#endif
    const Data data = workload_data(w);
    const double* wt = data.weights.data();
    const double* c = data.centers.data();
    const double* x = data.points.data();
    std::size_t out_size = 1;
    switch (w.kind) {
      case Kind::kNorm:
      case Kind::kValue: out_size = 1; break;
      case Kind::kPoints: out_size = w.m; break;
      case Kind::kGradient: out_size = static_cast<std::size_t>(w.m) * (w.d + 1); break;
      case Kind::kMatrix:
      case Kind::kSymmetricMatrix: out_size = static_cast<std::size_t>(w.m) * w.n; break;
    }
    std::vector<double> ours(out_size), plain(out_size);
    std::function<void()> ours_call, plain_call;
    switch (w.kind) {
      case Kind::kNorm:
        ours_call = [&] { ours[0] = rbf::expansion_norm(wt, c, w.d, w.n, w.sigma); };
        plain_call = [&] { plain[0] = plain_norm<Exp>(wt, c, w.d, w.n, w.sigma); };
        break;
      case Kind::kValue:
        ours_call = [&] { ours[0] = rbf::expansion_value(wt, c, w.d, w.n, x, w.sigma); };
        plain_call = [&] { plain[0] = plain_value<Exp>(wt, c, w.d, w.n, x, w.sigma); };
        break;
      case Kind::kPoints:
        ours_call = [&] {
          rbf::expansion_value_at_points(wt, c, w.d, w.n, x, w.m, w.sigma, ours.data());
        };
        plain_call = [&] { plain_points<Exp>(wt, c, w.d, w.n, x, w.m, w.sigma, plain.data()); };
        break;
      case Kind::kGradient: {
        const std::size_t g = static_cast<std::size_t>(w.m) * w.d;
#if RBF_BENCH_HAVE_GRADIENT
        ours_call = [&, g] {
          rbf::expansion_gradient_at_points(wt, c, w.d, w.n, x, w.m, w.sigma, ours.data(),
                                            ours.data() + g);
        };
#endif
        plain_call = [&, g] {
          plain_gradient<Exp>(wt, c, w.d, w.n, x, w.m, w.sigma, plain.data(), plain.data() + g);
        };
        break;
      }
      case Kind::kMatrix:
        ours_call = [&] {
          rbf::kernel_matrix_columns(x, w.d, w.m, c, 0, w.n, w.sigma, ours.data());
        };
        plain_call = [&] { plain_matrix<Exp>(x, w.d, w.m, c, w.n, w.sigma, plain.data()); };
        break;
      case Kind::kSymmetricMatrix:
        // The symmetric form's bits are the general form's of B = A.
        ours_call = [&] {
          rbf::kernel_matrix_symmetric_columns(x, w.d, w.m, 0, w.m, w.sigma, ours.data());
        };
        plain_call = [&] { plain_matrix<Exp>(x, w.d, w.m, x, w.m, w.sigma, plain.data()); };
        break;
    }
    // Short calls (a value of 4e5 centers: 2 ms) are timed in runs of
    // several, so that each timing spans at least 20 ms of the plain loop
    // and a moment's load on a shared machine weighs less.
    const double once = seconds_of(plain_call);
    const int repeats = once >= 0.02 ? 1 : static_cast<int>(std::min(50.0, std::ceil(0.02 / once)));
    const std::function<void()> ours_once = ours_call, plain_once = plain_call;
    ours_call = [&ours_once, repeats] {
      for (int r = 0; r < repeats; ++r) ours_once();
    };
    plain_call = [&plain_once, repeats] {
      for (int r = 0; r < repeats; ++r) plain_once();
    };
    std::vector<double> ours_s, plain_s;
    if (profile) {
      for (int k = 0; k < calls; ++k) ours_s.push_back(seconds_of(ours_call));
      std::printf("%s\t%s\t%.6g\tprofiled\n", w.name, path_taken(w.d).c_str(), median(ours_s));
      continue;
    }
    for (int k = 0; k < calls; ++k) {
      // Which goes first alternates, so that neither always finds the other's
      // data in the cache.
      if (k % 2 == 0) {
        ours_s.push_back(seconds_of(ours_call));
        plain_s.push_back(seconds_of(plain_call));
      } else {
        plain_s.push_back(seconds_of(plain_call));
        ours_s.push_back(seconds_of(ours_call));
      }
    }
    const std::string path = path_taken(w.d);
    const char* bits = "same";
    const int64_t at = first_difference(ours, plain);
    if (at >= 0) {
      ++differing;
      bits = "DIFFER";
      std::fprintf(stderr,
                   "paths_bench: %s on path %s: entry %lld is %a here, %a in the plain loop\n",
                   w.name, path.c_str(), static_cast<long long>(at), ours[at], plain[at]);
    }
    std::printf("%s\t%s\t%.6g\t%.6g\t%s\n", w.name, path.c_str(), median(ours_s), median(plain_s),
                bits);
    std::fflush(stdout);
  }
  if (differing > 0) {
    std::fprintf(stderr, "paths_bench: FAILED: %d workload(s) differ from the plain loop in bits\n",
                 differing);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Calls of each side per workload, taken in turn; bounded so that a
  // mistyped count cannot run for days.
  int calls = 5;
  const char* only = nullptr;
  bool profile = false;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--calls") == 0 && k + 1 < argc) {
      calls = std::atoi(argv[++k]);
    } else if (std::strcmp(argv[k], "--only") == 0 && k + 1 < argc) {
      only = argv[++k];
    } else if (std::strcmp(argv[k], "--profile") == 0) {
      profile = true;
    } else {
      std::fprintf(stderr, "usage: %s [--calls 1..99] [--only <text in a workload's name>] [--profile]\n",
                   argv[0]);
      return 2;
    }
  }
  if (calls < 1 || calls > 99) {
    std::fprintf(stderr, "paths_bench: --calls must be 1 to 99, not %d\n", calls);
    return 2;
  }
  const std::string exp = exp_of_build();
  std::printf("# exp %s\n", exp.c_str());
  if (exp == "correctly_rounded") return run_workloads<rbf::correctly_rounded_exp>(calls, only, profile);
  return run_workloads<libm_exp>(calls, only, profile);
}
