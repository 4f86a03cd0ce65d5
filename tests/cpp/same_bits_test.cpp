// With the correctly rounded exp, the expansions give the same bits on every
// platform: a fixed stream of calls (values, norms, values at points; NaN,
// infinities, zeros and subnormals mixed in) is hashed and the hash compared
// against the one the x86-64 Linux build gives. The cross-built suites
// (aarch64 under qemu, MinGW-w64 under wine at both x87 precisions) run this
// same test, so a platform whose bits differ anywhere fails here.
//
// The inputs are made from integers alone (a 64-bit generator, exact
// conversions and scalings by powers of two, bit patterns), never from a
// library's distributions or libm, so they are the same on every platform.
//
// kExpectedHash changes only when the calls below or the kernel's fixed order
// of operations change (never with the compiler, the CPU or the lanes taken).
// To regenerate it: build on x86-64 Linux (default options), run
//   build/tests/rbf_tests_correctly_rounded_exp --gtest_filter='SameBitsEverywhere.*'
// and copy the hash the failure message prints; then run the cross suites
// (scripts/test-platforms.sh), which must agree with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>
#include <vector>

#include "rbf_cpu_features.h"
#include "rbf_kernel.h"
#include "rbf_lane_paths.h"
#include "reference.h"

namespace {

constexpr uint64_t kExpectedHash = 0x47fda553bfef95b6ull;

double from_bits(uint64_t u) {
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// SplitMix64: integers only, the same stream everywhere.
class IntegerStream {
 public:
  explicit IntegerStream(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform enough in [0, count) for a test's choices.
  int32_t below(int32_t count) { return static_cast<int32_t>(next() % static_cast<uint64_t>(count)); }

  // A coordinate or weight: mostly a multiple of 2^-16 in (-8, 8) (an
  // integer below 2^19 converted and scaled exactly); 1 in 256 a special.
  double value() {
    if (below(256) != 0) return static_cast<double>(below(1 << 20) - (1 << 19)) * 0x1p-16;
    switch (below(8)) {
      case 0: return from_bits(0x7ff8000000000000ull);  // NaN
      case 1: return from_bits(0x7ff0000000000000ull);  // +inf
      case 2: return from_bits(0xfff0000000000000ull);  // -inf
      case 3: return from_bits(next() & 0x800fffffffffffffull);  // subnormal or zero, either sign
      case 4: return from_bits(next() >> 8 | (below(2) ? 0x8000000000000000ull : 0));  // tiny
      case 5: return from_bits(0x7fe0000000000000ull | (next() >> 12));  // huge
      case 6: return -0.0;
      default: return 0.0;
    }
  }

  // sigma: mostly a multiple of 2^-10 in (0, 8), so that the kernel values
  // span every size down to underflow and subnormal results; 1 in 16 special.
  double sigma() {
    if (below(16) != 0) return static_cast<double>(1 + below(1 << 13)) * 0x1p-10;
    const double specials[] = {0.0, -1.5, from_bits(0x7ff8000000000000ull),
                               from_bits(0x7ff0000000000000ull), from_bits(1), 0x1p-520, 0x1p+520};
    return specials[below(7)];
  }

  std::vector<double> values(int64_t count) {
    std::vector<double> out(static_cast<std::size_t>(count));
    for (double& v : out) v = value();
    return out;
  }

 private:
  uint64_t state_;
};

// FNV-1a over the 8 bytes of each result, least significant first. Every
// NaN counts as one pattern (bits() of reference.h): its sign and payload are
// not the operations' to fix (x86 makes a negative quiet NaN, aarch64 a
// positive one, and which operand's NaN an operation passes on differs
// between instructions).
class BitHash {
 public:
  void add(double v) {
    const uint64_t u = bits(v);
    for (int byte = 0; byte < 8; ++byte) {
      hash_ = (hash_ ^ ((u >> (8 * byte)) & 0xffu)) * 0x100000001b3ull;
    }
    ++count_;
    if (std::isnan(v)) ++nans_;
    if (v != 0.0 && std::fabs(v) < 0x1p-1022) ++subnormals_;
    if (std::isfinite(v) && v != 0.0) ++numbers_;
  }
  uint64_t hash() const { return hash_; }
  int count() const { return count_; }
  int nans() const { return nans_; }
  int subnormals() const { return subnormals_; }
  int numbers() const { return numbers_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
  int count_ = 0, nans_ = 0, subnormals_ = 0, numbers_ = 0;
};

using ValueFn = decltype(&rbf::plain::expansion_value);
using NormFn = decltype(&rbf::plain::expansion_norm);

// The fixed stream of calls. Values at points go through the public entry
// point; the value and norm through `value` and `norm` (the dispatch, or one
// lane path).
BitHash hash_of_calls(ValueFn value, NormFn norm) {
  IntegerStream stream(20261221);
  BitHash hash;
  const int32_t dimensions[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 16, 33};
  const int32_t counts[] = {0, 1, 3, 4, 8, 17, 33, 70};
  for (int32_t d : dimensions) {
    for (int32_t n : counts) {
      for (int trial = 0; trial < 3; ++trial) {
        const std::vector<double> w = stream.values(n);
        const std::vector<double> c = stream.values(int64_t{n} * d);
        const std::vector<double> x = stream.values(d);
        const double sigma = stream.sigma() * (d > 4 ? 2.0 : 1.0);
        hash.add(value(w.data(), c.data(), d, n, x.data(), sigma));
        hash.add(norm(w.data(), c.data(), d, n, sigma));
        const int32_t m = 1 + stream.below(5);
        const std::vector<double> points = stream.values(int64_t{m} * d);
        std::vector<double> at(static_cast<std::size_t>(m));
        rbf::expansion_value_at_points(w.data(), c.data(), d, n, points.data(), m, sigma, at.data());
        for (double v : at) hash.add(v);
      }
    }
  }
  // Single kernel values across the whole range of the exp's argument,
  // subnormal results and the underflow boundary included (enough of them
  // that an exp wrong on 1 in 10^4 arguments shows): sigma near 1 and
  // squared distances up to 760.
  for (int k = 0; k < 30000; ++k) {
    const double a = static_cast<double>(stream.below(1 << 24)) * 0x1p-19;  // [0, 32)
    const double b = static_cast<double>(stream.below(1 << 24)) * 0x1p-19;
    const double pair[2] = {a, b};
    const double origin[2] = {0.0, 0.0};
    const double one = 1.0;
    hash.add(value(&one, pair, 2, 1, origin, 1.0 - 0x1p-20 * stream.below(64)));
  }
  return hash;
}

double dispatched_value(const double* w, const double* c, int32_t d, int32_t n, const double* x,
                        double sigma) {
  return rbf::expansion_value(w, c, d, n, x, sigma);
}

double dispatched_norm(const double* w, const double* c, int32_t d, int32_t n, double sigma) {
  return rbf::expansion_norm(w, c, d, n, sigma);
}

class SameBitsEverywhere : public testing::Test {
 protected:
  void SetUp() override {
    if (!rbf::kKernelExpIsCorrectlyRounded) {
      GTEST_SKIP() << "built with the platform's exp, whose bits follow its libm and CPU: "
                      "the same bits everywhere only with -DRBF_EXP=correctly_rounded";
    }
  }
};

TEST_F(SameBitsEverywhere, ExpansionsHashAsOnX8664) {
  const BitHash hash = hash_of_calls(dispatched_value, dispatched_norm);
  // The stream must reach what differs between exps: mostly numbers, some
  // NaN, some subnormal results.
  EXPECT_GT(2 * hash.numbers(), hash.count()) << hash.numbers() << " of " << hash.count();
  EXPECT_GT(hash.nans(), 20);
  EXPECT_GT(hash.subnormals(), 20);
  EXPECT_EQ(hash.hash(), kExpectedHash)
      << "hash = 0x" << std::hex << hash.hash() << " of " << std::dec << hash.count()
      << " results (" << hash.numbers() << " nonzero numbers, " << hash.subnormals()
      << " subnormal, " << hash.nans() << " NaN)";
}

// Every lane path this CPU runs gives the same hash as the dispatch.
TEST_F(SameBitsEverywhere, EveryPathHashesAsTheDispatch) {
  const uint64_t dispatched = hash_of_calls(dispatched_value, dispatched_norm).hash();
  const rbf::paths::LanePathList list = rbf::paths::lane_paths(rbf::cpu::features());
  for (const rbf::paths::LanePath& path : list) {
    if (!path.runs_here) continue;
    const rbf::paths::Path f = path.path;
    EXPECT_EQ(hash_of_calls(f.expansion_value_function(), f.expansion_norm_function()).hash(), dispatched) << path.name;
  }
}

}  // namespace
