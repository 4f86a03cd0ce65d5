// One row of the flag table (tests/build/flag_table.sh): the kernel compiled
// with a user's flags, linked with this driver and the reference loops
// compiled with the project's exact flags. Every compiled path, the
// dispatched expansions and gaussian_kernel, on random calls, bit for bit.
// Prints the mismatches and exits 1 on any, or when too few references
// were numbers to prove anything.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "rbf_cpu_features.h"
#include "rbf_kernel.h"
#include "rbf_lane_paths.h"
#include "reference.h"

namespace {

struct Path {
  const char* name;
  decltype(&rbf::plain::expansion_value) value;
  decltype(&rbf::plain::expansion_norm) norm;
};

// Every compiled path this CPU runs, from the kernel's own list, and the
// dispatched expansions.
std::vector<Path> runnable_paths() {
  std::vector<Path> paths;
  for (const rbf::paths::LanePath& row : rbf::paths::lane_paths(rbf::cpu::features())) {
    if (!row.runs_here) continue;
    const rbf::paths::Path f = row.path;
    paths.push_back({row.name, f.expansion_value_function(), f.expansion_norm_function()});
  }
  paths.push_back({"dispatched", rbf::expansion_value, rbf::expansion_norm});
  return paths;
}

class Tally {
 public:
  void check(const char* what, double expected, double actual) {
    ++compared_;
    if (!std::isnan(expected)) ++numbers_;
    if (bits(expected) == bits(actual)) return;
    if (++mismatches_ <= 3) std::printf("  %s: %a, expected %a\n", what, actual, expected);
  }
  long compared_ = 0, numbers_ = 0, mismatches_ = 0;
};

}  // namespace

int main() {
  const std::vector<Path> kPaths = runnable_paths();
  Sampler sample(20261221);
  Tally tally;
  const int kCalls = 3000;
  for (int call = 0; call < kCalls; ++call) {
    const int32_t d = sample.uniform(0, 19);
    const int32_t n = sample.uniform(0, 40);
    const double special_rate = call % 4 == 0 ? 0.02 : 0.0;
    const std::vector<double> w = sample.values(n, special_rate);
    std::vector<double> c = sample.values(static_cast<std::size_t>(n) * d, special_rate);
    const std::vector<double> x = sample.values(d, special_rate);
    if (n > 0 && sample.chance(0.3)) {  // kernel value exactly 1
      const std::ptrdiff_t column = sample.uniform(0, n - 1);
      std::copy(x.begin(), x.end(), c.begin() + column * d);
    }
    const double sigma = call % 8 == 7 ? sample.value(1.0)
                                       : std::sqrt(2.0 * (d + 1)) * std::exp(sample.normal(0.7));
    const double* x0 = x.data();
    tally.check("gaussian_kernel", reference::gaussian_kernel(n > 0 ? c.data() : x0, x0, d, sigma),
                rbf::gaussian_kernel(n > 0 ? c.data() : x0, x0, d, sigma));
    tally.check("squared_distance", reference::squared_distance(n > 0 ? c.data() : x0, x0, d),
                rbf::squared_distance(n > 0 ? c.data() : x0, x0, d));
    const double value = reference::expansion_value(w.data(), c.data(), d, n, x0, sigma);
    const double norm = reference::expansion_norm(w.data(), c.data(), d, n, sigma);
    for (const Path& path : kPaths) {
      char what[64];
      std::snprintf(what, sizeof what, "%s value d=%d n=%d", path.name, d, n);
      tally.check(what, value, path.value(w.data(), c.data(), d, n, x0, sigma));
      std::snprintf(what, sizeof what, "%s norm d=%d n=%d", path.name, d, n);
      tally.check(what, norm, path.norm(w.data(), c.data(), d, n, sigma));
    }
  }
  // Sums of -0 terms are +0 (0 + -0), which a compiler that ignores the sign
  // of zero may fold to -0; their norm is sqrt(+0) = +0.
  const double negative_zeros[] = {-0.0, -0.0, -0.0};
  const double center[] = {1.0, 2.0};
  for (int32_t n = 1; n <= 3; ++n) {
    for (const Path& path : kPaths) {
      tally.check("value of -0 weights", 0.0,
                  path.value(negative_zeros, center, 0, n, center, 1.0));
      tally.check("norm of -0 weights", 0.0, path.norm(negative_zeros, center, 0, n, 1.0));
    }
  }
  std::printf("%ld mismatches in %ld comparisons (%ld references numbers)\n", tally.mismatches_,
              tally.compared_, tally.numbers_);
  if (2 * tally.numbers_ <= tally.compared_) {
    std::printf("too few references are numbers to prove anything\n");
    return 1;
  }
  return tally.mismatches_ == 0 ? 0 : 1;
}
