// The long run of the correctly rounded exp against MPFR (`make exp-long`):
// COUNT random arguments (default 10^9) spread over the random families and
// the constructed near-midpoint arguments, then the ends of every reduction
// interval, (k + 1/2) ln2/4096, (k + 1/2) ln2/256 (the fused fast path's) and
// (k + 1/2) ln2/1024 (the quick path's) +- 8 ulps for every k, on THREADS
// threads. Each argument goes through the scalar function and through every
// lane path this CPU runs, its blocks and its scalar exp (a kernel built with
// the correctly rounded exp, this build's own or the one beside it). Prints
// each family's count and mismatches; fails on any mismatch.
//   rbf_exp_long [COUNT [THREADS]]
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "exp_cases.h"
#include "mpfr_exp.h"
#include "rbf_cpu_features.h"
#include "rbf_exp.h"
#include "rbf_kernel_exp.h"
#include "rbf_lane_paths.h"

static_assert(rbf::kKernelExpIsCorrectlyRounded, "link this program with a correctly rounded kernel");

namespace {

struct Tally {
  std::atomic<uint64_t> count{0}, mismatches{0};
};

// Counts an argument once however many of its results are wrong.
void check(const std::vector<double>& args, Tally& tally) {
  std::vector<double> want(args.size());
  std::vector<char> wrong(args.size(), 0);
  uint64_t reported = 0;
  const auto compare = [&](const char* path, const char* what, size_t i, double got) {
    if (rbf_test::bits_of(got) == rbf_test::bits_of(want[i])) return;
    wrong[i] = 1;
    if (++reported <= 3) {
      std::printf("MISMATCH %s %s: exp(%a) = %a, MPFR %a\n", path, what, args[i], got, want[i]);
    }
  };
  for (size_t i = 0; i < args.size(); ++i) {
    want[i] = rbf_test::mpfr_exp_double(args[i]);
    compare("correctly_rounded_exp", "", i, rbf::correctly_rounded_exp(args[i]));
  }
  std::vector<double> got(args.size());
  for (const rbf::paths::LanePath& path : rbf::paths::lane_paths(rbf::cpu::features())) {
    if (!path.runs_here) continue;
    const rbf::paths::Path f = path.path;
    f.kernel_exps(args.data(), static_cast<int32_t>(args.size()), got.data());
    for (size_t i = 0; i < args.size(); ++i) {
      compare(path.name, "blocks", i, got[i]);
      compare(path.name, "scalar exp", i, f.scalar_kernel_exp(args[i]));
    }
  }
  uint64_t bad = 0;
  for (char w : wrong) bad += w;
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
  // Family kFamilies is the near-midpoint one, kFamilies + 1 + r the interval
  // ends of every k of reduction r.
  const auto& reductions = rbf_test::kReductions;
  constexpr int kReductions = sizeof rbf_test::kReductions / sizeof rbf_test::kReductions[0];
  Tally tallies[kFamilies + 1 + kReductions];
  const uint64_t per_family = total / (kFamilies + 1);
  const uint64_t chunks_per_family = (per_family + kChunk - 1) / kChunk;
  // Then the interval ends of each reduction, kPerChunkK values of k a job.
  constexpr int32_t kPerChunkK = 4096;
  uint64_t first_job[kReductions + 1];
  first_job[0] = chunks_per_family * (kFamilies + 1);
  for (int r = 0; r < kReductions; ++r) {
    first_job[r + 1] = first_job[r] + (2 * reductions[r].max_k + 1 + kPerChunkK - 1) / kPerChunkK;
  }
  const uint64_t jobs = first_job[kReductions];
  std::atomic<uint64_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      rbf_test::mpfr_exp_init();  // MPFR's exponent range is per thread
      for (uint64_t job; (job = next++) < jobs;) {
        if (job >= first_job[0]) {
          int r = 0;
          while (job >= first_job[r + 1]) ++r;
          const int32_t max_k = reductions[r].max_k;
          const int32_t k0 = -max_k + static_cast<int32_t>(job - first_job[r]) * kPerChunkK;
          std::vector<double> args;
          for (int32_t k = k0; k < k0 + kPerChunkK && k <= max_k; ++k) {
            rbf_test::add_interval_end(k, args, reductions[r]);
          }
          check(args, tallies[kFamilies + 1 + r]);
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
  for (int f = 0; f < kFamilies + 1 + kReductions; ++f) {
    char ends[64];
    if (f > kFamilies) std::snprintf(ends, sizeof ends, "every interval end, %s", reductions[f - kFamilies - 1].name);
    const char* name = f < kFamilies   ? rbf_test::family_name(rbf_test::kRandomFamilies[f])
                       : f == kFamilies ? "near midpoints (constructed)"
                                        : ends;
    std::printf("%-34s %12" PRIu64 " arguments %8" PRIu64 " mismatches\n", name, tallies[f].count.load(),
                tallies[f].mismatches.load());
    count += tallies[f].count;
    mismatches += tallies[f].mismatches;
  }
  std::printf("%-34s %12" PRIu64 " arguments %8" PRIu64 " mismatches\n", "all", count, mismatches);
  return mismatches == 0 ? 0 : 1;
}
