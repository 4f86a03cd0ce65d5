// The exp's own cost per argument, the platform's against the correctly
// rounded one (its scalar function, the scalar exp each lane path calls for
// the lanes it leaves, and each lane path's blocks), over 10^6 arguments of
// three ranges, every variant timed in turn within each round and each
// variant's fastest round reported (on a machine shared with other work a
// descheduled round is only ever slower, and medians swing by tens of
// percent between runs there); "loop" is the copying and summing loop
// alone. Every variant writes a buffer of 1024 values at a time, which is
// then summed.
//   rbf_exp_speed_bench [rounds]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "exp_cost_kernel_cr.h"
#include "rbf_exp.h"
#include "seconds.h"

namespace {

struct Range {
  const char* name;
  double low, high;
};

// The kernel's arguments, the whole range below 0 where exp is not 0, and
// the arguments whose results are subnormal.
const Range kRanges[] = {{"[-40, 0]", -40.0, 0.0},
                         {"[-745.2, 0]", -745.2, 0.0},
                         {"subnormal results", -745.13, -708.40}};

constexpr int kArguments = 1000000;
constexpr size_t kPiece = 1024;

std::vector<double> arguments(const Range& r) {
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> u(r.low, r.high);
  std::vector<double> args(kArguments);
  for (double& a : args) a = u(rng);
  return args;
}

volatile double sink;

struct Variant {
  std::string name;
  double (*scalar)(double);  // summed call by call, or
  void (*blocks)(const double*, int32_t, double*);  // into the buffer, then summed
};

// The platform's exp itself, so that its row pays one indirect call as ours
// do: through a function of our own that calls it, it paid that call, a jump
// to the PLT and the PLT's jump too, 0.5-1 ns more a call (measured here).
double (*const platform_exp)(double) = static_cast<double (*)(double)>(std::exp);

// Every variant writes a piece of values into the buffer and then sums it,
// so that each pays the same summing loop after its exps: scalar calls summed
// as they come would hide their cost under the sum's chain of additions,
// which the lanes' pieces cannot.
double time_variant(const Variant& v, const std::vector<double>& args, std::vector<double>& out) {
  return seconds([&] {
    double s = 0;
    // In pieces that stay in the first-level cache.
    for (size_t i = 0; i < args.size(); i += kPiece) {
      const int32_t count = static_cast<int32_t>(std::min(kPiece, args.size() - i));
      const double* piece = args.data() + i;
      if (v.scalar != nullptr) {
        for (int32_t j = 0; j < count; ++j) out[j] = v.scalar(piece[j]);
      } else if (v.blocks != nullptr) {
        v.blocks(piece, count, out.data());
      } else {
        for (int32_t j = 0; j < count; ++j) out[j] = piece[j];  // the loop alone
      }
      for (int32_t j = 0; j < count; ++j) s = s + out[j];
    }
    sink = s;
  });
}

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 31;
  std::vector<Variant> variants = {{"loop alone", nullptr, nullptr},
                                   {"platform exp (libm)", platform_exp, nullptr},
                                   {"ours, scalar function", rbf::correctly_rounded_exp, nullptr}};
  ExpPath paths[8];
  const int count = exp_cost_cr::exp_paths(paths, 8);
  for (int i = 0; i < count; ++i) {
    const std::string name = paths[i].name;
    if (name == "plain") continue;
    variants.push_back({"ours, " + name + " lanes", nullptr, paths[i].kernel_exps});
    bool seen = false;  // one row per distinct scalar exp
    for (const Variant& v : variants) seen = seen || v.scalar == paths[i].scalar_exp;
    if (!seen) variants.push_back({"ours, scalar as " + name + " calls it", paths[i].scalar_exp, nullptr});
  }
  std::printf("exp per argument, ns (fastest of %d rounds, 10^6 arguments, variants interleaved)\n\n", rounds);
  std::printf("| exp |");
  for (const Range& r : kRanges) std::printf(" %s |", r.name);
  std::printf("\n|---|");
  for (size_t i = 0; i < sizeof kRanges / sizeof kRanges[0]; ++i) std::printf("---|");
  std::printf("\n");
  std::vector<std::vector<double>> ns(variants.size());
  for (const Range& r : kRanges) {
    const std::vector<double> args = arguments(r);
    std::vector<double> out(kPiece);
    std::vector<std::vector<double>> times(variants.size());
    for (int round = 0; round < rounds; ++round) {
      for (size_t v = 0; v < variants.size(); ++v) times[v].push_back(time_variant(variants[v], args, out));
    }
    for (size_t v = 0; v < variants.size(); ++v) ns[v].push_back(fastest(times[v]) / kArguments * 1e9);
  }
  for (size_t v = 0; v < variants.size(); ++v) {
    std::printf("| %s |", variants[v].name.c_str());
    for (double t : ns[v]) std::printf(" %.2f |", t);
    std::printf("\n");
  }
  std::printf("\nnet of the loop, over the platform's net time:\n");
  for (size_t v = 2; v < variants.size(); ++v) {
    std::printf("| %s |", variants[v].name.c_str());
    for (size_t r = 0; r < ns[v].size(); ++r) std::printf(" %.2f |", (ns[v][r] - ns[0][r]) / (ns[1][r] - ns[0][r]));
    std::printf("\n");
  }
  return 0;
}
