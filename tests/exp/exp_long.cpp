// The long run of the correctly rounded exp against MPFR (`make exp-long`):
// COUNT random arguments (default 10^9) spread over the random families and
// the constructed near-midpoint arguments, then the ends of every reduction
// interval (k + 1/2) ln2/4096 +- 8 ulps for every k, on THREADS threads.
// Prints each family's count and mismatches; fails on any mismatch.
//   rbf_exp_long [COUNT [THREADS]]
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "exp_cases.h"
#include "mpfr_exp.h"
#include "rbf_exp.h"

namespace {

struct Tally {
  std::atomic<uint64_t> count{0}, mismatches{0};
};

void check(const std::vector<double>& args, Tally& tally) {
  uint64_t bad = 0;
  for (double x : args) {
    const double want = rbf_test::mpfr_exp_double(x);
    if (rbf_test::bits_of(rbf::correctly_rounded_exp(x)) != rbf_test::bits_of(want)) {
      if (++bad <= 3) std::printf("MISMATCH exp(%a) = %a, MPFR %a\n", x, rbf::correctly_rounded_exp(x), want);
    }
  }
  tally.count += args.size();
  tally.mismatches += bad;
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t total = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000000ull;
  const unsigned threads = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 4u;
  rbf_test::mpfr_exp_init();
  constexpr uint64_t kChunk = 1 << 16;
  constexpr int kFamilies = sizeof(rbf_test::kRandomFamilies) / sizeof(rbf_test::kRandomFamilies[0]);
  // Family kFamilies is the near-midpoint one, kFamilies + 1 the interval ends of every k.
  Tally tallies[kFamilies + 2];
  const uint64_t per_family = total / (kFamilies + 1);
  const uint64_t chunks_per_family = (per_family + kChunk - 1) / kChunk;
  constexpr int32_t kMaxK = 4403800;
  constexpr int32_t kPerChunkK = 4096;
  const uint64_t end_chunks = (2 * kMaxK + 1 + kPerChunkK - 1) / kPerChunkK;
  const uint64_t jobs = chunks_per_family * (kFamilies + 1) + end_chunks;
  std::atomic<uint64_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      rbf_test::mpfr_exp_init();  // MPFR's exponent range is per thread
      for (uint64_t job; (job = next++) < jobs;) {
        if (job >= chunks_per_family * (kFamilies + 1)) {
          const int32_t k0 = -kMaxK + static_cast<int32_t>(job - chunks_per_family * (kFamilies + 1)) * kPerChunkK;
          std::vector<double> args;
          for (int32_t k = k0; k < k0 + kPerChunkK && k <= kMaxK; ++k) rbf_test::add_interval_end(k, args);
          check(args, tallies[kFamilies + 1]);
          continue;
        }
        const int family = static_cast<int>(job / chunks_per_family);
        const uint64_t seed = 1000003 * job + 17;
        if (family < kFamilies) {
          check(rbf_test::random_arguments(rbf_test::kRandomFamilies[family], kChunk, seed), tallies[family]);
        } else {
          check(rbf_test::near_midpoint_arguments(kChunk, seed), tallies[family]);
        }
      }
    });
  }
  for (std::thread& t : pool) t.join();
  uint64_t count = 0, mismatches = 0;
  for (int f = 0; f < kFamilies + 2; ++f) {
    const char* name = f < kFamilies ? rbf_test::family_name(rbf_test::kRandomFamilies[f])
                       : f == kFamilies ? "near midpoints (constructed)"
                                        : "every reduction interval's ends";
    std::printf("%-34s %12" PRIu64 " arguments %8" PRIu64 " mismatches\n", name, tallies[f].count.load(),
                tallies[f].mismatches.load());
    count += tallies[f].count;
    mismatches += tallies[f].mismatches;
  }
  std::printf("%-34s %12" PRIu64 " arguments %8" PRIu64 " mismatches\n", "all", count, mismatches);
  return mismatches == 0 ? 0 : 1;
}
