// The arguments the exp tests try, by family, from a seed. The short test,
// the long run and the generated platform table all draw from these.
#ifndef RBF_TESTS_EXP_CASES_H
#define RBF_TESTS_EXP_CASES_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace rbf_test {

inline uint64_t bits_of(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

inline double from_bits(uint64_t u) {
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// x moved by ulps steps of one ulp (negative: down), through zero and the
// binades as the bit patterns go.
inline double step_ulps(double x, int ulps) {
  for (; ulps > 0; --ulps) x = std::nextafter(x, HUGE_VAL);
  for (; ulps < 0; ++ulps) x = std::nextafter(x, -HUGE_VAL);
  return x;
}

enum class Family {
  kKernelRange,   // uniform in [-40, 0], the Gaussian kernel's arguments
  kAllBits,       // uniform over the bit patterns of the finite doubles
  kWholeRange,    // uniform over (-746, 710), normal and subnormal results
  kNearZero,      // +-(1 + u) 2^-n, n uniform in 0..80
  kSubnormal,     // uniform over the arguments with subnormal results
  kIntervalEnds,  // (k + 1/2) ln2/4096 +- 8 ulps for random k
};

constexpr Family kRandomFamilies[] = {Family::kKernelRange, Family::kAllBits,
                                      Family::kWholeRange,  Family::kNearZero,
                                      Family::kSubnormal,   Family::kIntervalEnds};

inline const char* family_name(Family f) {
  switch (f) {
    case Family::kKernelRange: return "uniform [-40, 0]";
    case Family::kAllBits: return "uniform bit patterns";
    case Family::kWholeRange: return "uniform (-746, 710)";
    case Family::kNearZero: return "near zero";
    case Family::kSubnormal: return "subnormal results";
    case Family::kIntervalEnds: return "reduction interval ends";
  }
  return "";
}

// The three reductions, x = k step + r: by ln2/4096 (both paths), by
// ln2/256 (the fused fast path) and by ln2/1024 (the quick path); max_k
// bounds |k| over the exp's range.
struct ReductionSteps {
  double step;
  int32_t max_k;
  const char* name;
};
constexpr ReductionSteps kReduction{0x1.62e42fefa39efp-13, 4403800, "ln2/4096"};
constexpr ReductionSteps kFusedReduction{0x1.62e42fefa39efp-9, 275200, "ln2/256"};
constexpr ReductionSteps kQuickReduction{0x1.62e42fefa39efp-11, 1100800, "ln2/1024"};
constexpr ReductionSteps kReductions[] = {kReduction, kFusedReduction, kQuickReduction};

// The arguments whose reduction interval ends near x0 = (k + 1/2) step:
// x0 to within an ulp or two, and 8 ulps either side, so the exact end is in.
inline void add_interval_end(int32_t k, std::vector<double>& out, const ReductionSteps& r = kReduction) {
  const double x0 = (static_cast<double>(k) + 0.5) * r.step;
  for (int i = -8; i <= 8; ++i) out.push_back(step_ulps(x0, i));
}

inline std::vector<double> random_arguments(Family f, uint64_t count, uint64_t seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> out;
  out.reserve(count);
  while (out.size() < count) {
    switch (f) {
      case Family::kKernelRange: out.push_back(-40.0 * unit(g)); break;
      case Family::kAllBits: {
        const double x = from_bits(g());
        if (std::isfinite(x)) out.push_back(x);
        break;
      }
      case Family::kWholeRange: out.push_back(-746.0 + 1456.0 * unit(g)); break;
      case Family::kNearZero: {
        const double x = std::ldexp(1.0 + unit(g), -static_cast<int>(g() % 81));
        out.push_back((g() & 1) ? -x : x);
        break;
      }
      case Family::kSubnormal: out.push_back(-745.2 + (745.2 - 708.3) * unit(g)); break;
      case Family::kIntervalEnds: {
        // every k with an argument in range: |k| <= 745.2 * 4096/ln2 < max_k
        const int32_t k = static_cast<int32_t>(g() % (2 * kReduction.max_k)) - kReduction.max_k;
        add_interval_end(k, out);
        break;
      }
    }
  }
  out.resize(count);
  return out;
}

// Arguments at every boundary between kinds of result, and a few ulps either
// side: the overflow and zero thresholds, where results turn subnormal, the
// exactly handled tiny range, the first reduction intervals, the ends of the
// double range.
inline std::vector<double> threshold_arguments(int ulps) {
  const double centers[] = {
      0x1.62e42fefa39efp+9,   // largest argument with a finite result
      -0x1.74910d52d3052p+9,  // largest argument whose result is +0
      -0x1.6232bdd7abcd3p+9,  // largest argument whose result is subnormal
      // where exp(x) = (n + 1/2) 2^-1074, the first subnormal midpoints (within 2 ulps)
      std::log(1.5) - 1074 * 0x1.62e42fefa39efp-1, std::log(2.5) - 1074 * 0x1.62e42fefa39efp-1,
      std::log(3.5) - 1074 * 0x1.62e42fefa39efp-1,
      0x1p-54, -0x1p-54, 0x1p-53, -0x1p-53, 0x1p-52, -0x1p-52,
      0.0, -0.0, 0x1p-1074, -0x1p-1074, 0x1p-1022, -0x1p-1022,
      0x1.62e42fefa39efp-14, -0x1.62e42fefa39efp-14,  // first reduction interval's ends
      0x1.62e42fefa39efp-1, -0x1.62e42fefa39efp-1,    // ln2/2 and k = +-2048
      0x1.62e42fefa39efp+0, -0x1.62e42fefa39efp+0,    // ln2
      1.0, -1.0, 40.0, -40.0, 0x1.fffffffffffffp+1023, -0x1.fffffffffffffp+1023,
  };
  std::vector<double> out;
  for (double c : centers) {
    for (int i = -ulps; i <= ulps; ++i) out.push_back(step_ulps(c, i));
  }
  return out;
}

}  // namespace rbf_test

#endif
