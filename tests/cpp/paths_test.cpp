// Every compiled path of the expansions and of a kernel matrix's columns
// (plain loop, portable lanes, and the SSE2, AVX2, AVX-512 or NEON lanes
// where the build has them), as the kernel's own list of paths names them,
// against the reference loops, bit for bit, on the inputs where blocked code
// goes wrong: every remainder of the coordinate and center blocks, specials
// in any lane, and kernel values that underflow, sit at the underflow
// boundary or are exactly 1.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "bit_checks.h"
#include "rbf_build_facts.h"
#include "rbf_cpu_features.h"
#include "rbf_gram.h"
#include "rbf_kernel.h"
#include "rbf_kernel_exp.h"
#include "rbf_lane_paths.h"
#include "reference.h"

namespace {

using rbf::paths::LanePath;

void PrintTo(const LanePath& path, std::ostream* out) { *out << path.name; }

// The kernel's own list of compiled paths, as this CPU answers.
std::vector<LanePath> compiled_paths() {
  const rbf::paths::LanePathList list = rbf::paths::lane_paths(rbf::cpu::features());
  return std::vector<LanePath>(list.begin(), list.end());
}

class ExpansionPath : public testing::TestWithParam<LanePath> {
 protected:
  void SetUp() override {
    if (!GetParam().runs_here) {
      GTEST_SKIP() << "no " << GetParam().cpu_needs
                   << " on this CPU (or the OS does not save its registers): the "
                   << GetParam().name << " lanes do not run here";
    }
  }
};

// How sigma relates to the typical squared distance 2d of randn points:
// kernel values of all sizes, nearly all underflowing, straddling the
// underflow argument, or a special sigma.
enum class Regime { kDense, kSparse, kUnderflowEdge, kSpecialSigma };

double sigma_for(Regime regime, int32_t d, Sampler& sample) {
  const double typical = 2.0 * (d > 0 ? d : 1);
  switch (regime) {
    case Regime::kDense: return std::sqrt(typical) * std::exp(sample.normal(0.5));
    case Regime::kSparse: return std::sqrt(typical / 4000.0);
    case Regime::kUnderflowEdge: return std::sqrt(typical / 745.0);
    case Regime::kSpecialSigma: return sample.value(1.0);
  }
  return 1.0;
}

constexpr Regime kEveryRegime[] = {Regime::kDense, Regime::kSparse, Regime::kUnderflowEdge,
                                   Regime::kSpecialSigma};

// Weights and centers of n terms in d coordinates and a point x, one value
// in a hundred a special unless (d + n) % 3 == 0; half the time a center on
// x, whose kernel value is exactly 1, which skips exp.
struct Expansion {
  std::vector<double> w, c, x;
  double sigma;
};

Expansion random_expansion(Sampler& sample, int32_t d, int32_t n, Regime regime) {
  const double special_rate = (d + n) % 3 == 0 ? 0.0 : 0.01;
  Expansion e;
  e.w = sample.values(n, special_rate);
  e.c = sample.values(static_cast<std::size_t>(n) * d, special_rate);
  e.x = sample.values(d, special_rate);
  if (n > 0 && sample.chance(0.5)) {
    const std::ptrdiff_t column = sample.uniform(0, n - 1);
    std::copy(e.x.begin(), e.x.end(), e.c.begin() + column * d);
  }
  e.sigma = sigma_for(regime, d, sample);
  return e;
}

// Squared distances stepping ulp by ulp across the largest one whose kernel
// value (sigma = 1) is still the smallest subnormal: a threshold one step
// off gives a different sum.
TEST_P(ExpansionPath, KernelValuesAtTheUnderflowBoundary) {
  const rbf::paths::Path path = GetParam().path;
  const double root = std::sqrt(-rbf::kKernelExpZeroArgument);
  std::vector<double> centers;
  double t = root;
  for (int step = 0; step < 64; ++step) t = std::nextafter(t, 0.0);
  for (int step = 0; step < 129; ++step, t = std::nextafter(t, 100.0)) centers.push_back(t);
  const int32_t n = static_cast<int32_t>(centers.size());
  const std::vector<double> ones(n, 1.0);
  const double origin[] = {0.0};

  int underflowing = 0;
  for (double c : centers) underflowing += reference::gaussian_kernel(&c, origin, 1, 1.0) == 0.0;
  ASSERT_GT(underflowing, 10);
  ASSERT_LT(underflowing, n - 10);

  for (double sigma : {1.0, -1.0}) {
    EXPECT_SAME_NUMBER(reference::expansion_value(ones.data(), centers.data(), 1, n, origin, sigma),
                       path.expansion_value(ones.data(), centers.data(), 1, n, origin, sigma));
    std::vector<double> column(n, -1.0);
    path.kernel_values(centers.data(), 1, n, origin, sigma, column.data());
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_SAME_NUMBER(reference::gaussian_kernel(&centers[i], origin, 1, sigma), column[i])
          << "center " << i << " sigma " << sigma;
    }
  }
}

// Whole kernel matrices over this path, general and symmetric, computed in
// random ranges of columns: every entry K(i, j) is the reference kernel of
// A(:, i) and B(:, j) (for the symmetric form, of A(:, i) and A(:, j)).
TEST_P(ExpansionPath, KernelMatricesMatchReferenceInAnySplitOfColumns) {
  const rbf::paths::Path path = GetParam().path;
  Sampler sample(99);
  NumberTally general, symmetric;
  for (int trial = 0; trial < 240; ++trial) {
    const int32_t d = trial < 41 ? trial : sample.uniform(0, 40);
    const int32_t m = sample.uniform(0, 45);
    const int32_t n = sample.uniform(0, 12);
    const double rate = trial % 3 == 0 ? 0.0 : 0.01;
    const std::vector<double> a = sample.values(static_cast<std::size_t>(d) * m, rate);
    std::vector<double> b = sample.values(static_cast<std::size_t>(d) * n, rate);
    if (m > 0 && n > 0) {  // a point of B equal to one of A: kernel value 1
      std::copy_n(a.begin() + std::ptrdiff_t{sample.uniform(0, m - 1)} * d, d, b.begin());
    }
    const double sigma = sigma_for(trial % 5 == 4 ? Regime::kSpecialSigma
                                   : trial % 5 == 3 ? Regime::kUnderflowEdge
                                                    : Regime::kDense,
                                   d, sample);
    std::vector<double> k(static_cast<std::size_t>(m) * std::max(m, n), -1.0);
    for (int32_t j0 = 0; j0 < n;) {
      const int32_t j1 = std::min(n, j0 + sample.uniform(1, 5));
      rbf::paths::kernel_matrix_columns_on(path, a.data(), d, m, b.data(), j0, j1,
                                           sigma, k.data());
      j0 = j1;
    }
    // Every entry of the first `columns` columns of k against the reference
    // kernel of A(:, i) and second(:, j).
    auto expect_entries = [&](const char* form, const std::vector<double>& second,
                              int32_t columns, NumberTally& tally) {
      for (int32_t j = 0; j < columns; ++j) {
        for (int32_t i = 0; i < m; ++i) {
          const double want = reference::gaussian_kernel(a.data() + std::ptrdiff_t{i} * d,
                                                         second.data() + std::ptrdiff_t{j} * d, d,
                                                         sigma);
          ASSERT_EQ(bits(tally(want)), bits(k[static_cast<std::size_t>(j) * m + i]))
              << form << ": trial " << trial << " d=" << d << " m=" << m << " entry " << i << ","
              << j;
        }
      }
    };
    expect_entries("general", b, n, general);
    std::fill(k.begin(), k.end(), -1.0);
    for (int32_t j0 = 0; j0 < m;) {
      const int32_t j1 = std::min(m, j0 + sample.uniform(1, 40));
      rbf::paths::kernel_matrix_symmetric_columns_on(path, a.data(), d, m, j0, j1,
                                                     sigma, k.data());
      j0 = j1;
    }
    expect_entries("symmetric", a, m, symmetric);
  }
  EXPECT_MOSTLY_NUMBERS(general);
  EXPECT_MOSTLY_NUMBERS(symmetric);
}

TEST_P(ExpansionPath, NoTermsOrNoCoordinatesReadNothing) {
  const rbf::paths::Path path = GetParam().path;
  for (int32_t n : {0, -1, -2147483647 - 1}) {
    EXPECT_SAME_BITS(0.0, path.expansion_value(nullptr, nullptr, 3, n, nullptr, 1.0)) << n;
    EXPECT_SAME_BITS(0.0, path.expansion_norm(nullptr, nullptr, 3, n, 1.0)) << n;
  }
  // Every kernel value is 1: the weights (and their products) add up in order.
  Sampler sample(5);
  const std::vector<double> w = sample.values(37, 0.0);
  const double dummy[] = {0.0};
  for (int32_t d : {0, -1, -2147483647 - 1}) {
    EXPECT_SAME_NUMBER(reference::expansion_value(w.data(), dummy, 0, 37, dummy, 0.5),
                       path.expansion_value(w.data(), nullptr, d, 37, nullptr, 0.5)) << d;
    EXPECT_SAME_NUMBER(reference::expansion_norm(w.data(), dummy, 0, 37, 0.5),
                       path.expansion_norm(w.data(), nullptr, d, 37, 0.5)) << d;
  }
}

// Empty and reversed pieces add nothing.
TEST_P(ExpansionPath, EmptyPiecesAddNothing) {
  const rbf::paths::Path path = GetParam().path;
  const double w[] = {1.0, 2.0}, c[] = {0.0, 1.0}, x[] = {0.5};
  for (double sum : {0.0, -0.0, 1.5}) {
    EXPECT_SAME_BITS(sum, path.value_terms(w, c, 1, 1, 1, x, 1.0, sum));
    EXPECT_SAME_BITS(sum, path.value_terms(w, c, 1, 2, 1, x, 1.0, sum));
    EXPECT_SAME_BITS(sum, path.norm_terms(w, c, 1, 2, 3, 3, 1.0, sum));
    EXPECT_SAME_BITS(sum, path.norm_terms(w, c, 1, 0, 0, 4, 1.0, sum));
    for (int32_t j0 : {1, 2}) {
      double gradient_sum = sum, value = sum;
      path.gradient_terms(w, c, 1, j0, 1, x, 1.0, &gradient_sum, &value);
      EXPECT_SAME_BITS(sum, gradient_sum);
      EXPECT_SAME_BITS(sum, value);
    }
  }
}

// Every operation of its own file (kernel/operation_<name>.inc) on this
// path, by the check that file holds: inputs sampled where blocked code goes
// wrong, every result against the reference, bit for bit. A file without its
// check does not compile here.
#define RBF_OPERATION_CHECK_PART
#include "rbf_operation_files.inc"
#undef RBF_OPERATION_CHECK_PART
#define RBF_OPERATION_TEST(result, name, parameters, arguments) \
  TEST_P(ExpansionPath, name) { name##_matches_reference(GetParam().path); }
RBF_OPERATIONS_OF_FILES(RBF_OPERATION_TEST)

INSTANTIATE_TEST_SUITE_P(AllCompiled, ExpansionPath, testing::ValuesIn(compiled_paths()),
                         [](const testing::TestParamInfo<LanePath>& info) {
                           return std::string(info.param.name);
                         });

// The list itself: each row runs the lanes it names, compiled for their
// width, in order of preference (no row after a narrower one), each lane set
// once, the baseline rows for every CPU and the plain loop last.
TEST(LanePaths, EachRowRunsTheLanesItNamesWidestFirst) {
  const std::vector<LanePath> paths = compiled_paths();
  ASSERT_GE(paths.size(), 2u);
  EXPECT_STREQ("plain", paths.back().name);
  EXPECT_STREQ("portable", paths[paths.size() - 2].name);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const LanePath& path = paths[i];
    EXPECT_STREQ(path.name, path.path.lanes) << "row " << i;
    if (path.cpu_needs[0] == '\0') EXPECT_TRUE(path.runs_here) << path.name;
    if (i > 0) EXPECT_LE(path.path.width, paths[i - 1].path.width) << path.name;
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_STRNE(paths[j].name, path.name);
      EXPECT_NE(paths[j].path.set, path.path.set) << paths[j].name << " " << path.name;
    }
  }
}

// What the CPU says is asked once a call is large enough: each call takes
// the first row of the list that runs here and takes its coordinates and its
// row length; a smaller call takes the first row that every CPU runs, without
// asking.
TEST(Dispatch, TakesTheFirstRowThatRunsHereAndTakesTheCall) {
  const rbf::paths::LanePathList asked = rbf::paths::lane_paths(rbf::cpu::features());
  const rbf::paths::LanePathList unasked = rbf::paths::lane_paths(rbf::cpu::Features{});
  auto first_taking = [](const rbf::paths::LanePathList& list, int32_t d, int64_t row) {
    for (const LanePath& path : list) {
      if (path.runs_here && path.from_coordinates != rbf::paths::kNeverTaken &&
          d >= path.from_coordinates && row >= path.from_centers) {
        return path;
      }
    }
    return *(list.end() - 1);
  };
  for (int32_t d : {-1, 0, 1, 2, 8, 9, 17, 32}) {
    for (int64_t row : {0, 1, 8, 24, 47, 48, 200, 20000}) {
      for (int64_t values : {int64_t{0}, rbf::cpu::kWorthAskingFrom - 1,
                             rbf::cpu::kWorthAskingFrom, int64_t{1} << 40}) {
        const LanePath expected =
            first_taking(values >= rbf::cpu::kWorthAskingFrom ? asked : unasked, d, row);
        const rbf::paths::Path taken = rbf::paths::selected_path(d, row, values);
        EXPECT_STREQ(expected.name, taken.lanes)
            << "d=" << d << " row=" << row << " kernel values=" << values;
        EXPECT_EQ(expected.path.set, taken.set) << expected.name;
      }
    }
  }
  // Unasked, only the rows every CPU runs may be taken.
  for (const LanePath& path : unasked) EXPECT_EQ(path.cpu_needs[0] == '\0', path.runs_here) << path.name;
}

// On a CPU with every feature, the list gives AVX-512 where it measured no
// slower than AVX2 (rbf_lanes_bench): with the exp's fast path in lanes at
// every d on rows of 33 centers or more, with the platform's exp nowhere;
// AVX2 elsewhere.
TEST(LanePaths, AvxFiveTwelveWhereItMeasuredFaster) {
  rbf::cpu::Features every;
  every.present = ~0u;
  const rbf::paths::LanePathList list = rbf::paths::lane_paths(every);
  if (std::none_of(list.begin(), list.end(),
                   [](const LanePath& path) { return std::string(path.name) == "avx512"; })) {
    GTEST_SKIP() << "this build holds no AVX-512 lanes";
  }
  const int32_t from = rbf::kKernelExpInLanes ? 0 : INT32_MAX;
  const int32_t from_centers = 33;
  for (int32_t d : {0, 1, 2, 8, 9, 10, 16, 17, 32, INT32_MAX}) {
    for (int32_t row : {1, 8, 12, 24, 32, 33, 34, 48, 200, 20000}) {
      for (const LanePath& path : list) {
        if (!path.takes(d, row)) continue;
        const bool avx512 = rbf::kKernelExpInLanes && d >= from && row >= from_centers;
        EXPECT_STREQ(avx512 ? "avx512" : "avx2", path.name)
            << "d=" << d << " row=" << row;
        break;
      }
    }
  }
}

// On this CPU, calls of short rows take AVX2 and calls of long rows AVX-512
// (with the platform's exp, AVX2 too: AVX-512 measured slower there).
TEST(Dispatch, ShortRowsTakeAvxTwoAndLongRowsAvxFiveTwelve) {
  const rbf::paths::LanePathList asked = rbf::paths::lane_paths(rbf::cpu::features());
  bool avx512 = false, avx2 = false;
  const char* needs = "";
  for (const LanePath& path : asked) {
    if (std::string(path.name) == "avx512") {
      avx512 = path.runs_here;
      needs = path.cpu_needs;
    }
    if (std::string(path.name) == "avx2") avx2 = path.runs_here;
  }
  if (!avx2) GTEST_SKIP() << "this CPU has no AVX2 and FMA";
  if (!avx512) GTEST_SKIP() << "this CPU or build has no AVX-512 (" << needs << ")";
  const int64_t many = int64_t{1} << 40;
  for (int32_t d : {0, 2, 17, 32}) {
    for (int32_t row : {1, 8, 12, 24, 32}) {
      EXPECT_STREQ("avx2", rbf::paths::selected_path(d, row, many).lanes) << d << " " << row;
    }
    for (int32_t row : {33, 48, 200, 20000}) {
      EXPECT_STREQ(rbf::kKernelExpInLanes ? "avx512" : "avx2",
                   rbf::paths::selected_path(d, row, many).lanes)
          << d << " " << row;
    }
  }
}

#if RBF_HAVE_SYSTEM_CPU_FEATURES
// The system may withhold a feature the CPU has (glibc's tunables, a Windows
// or wine that does not know it), never grant one the CPU lacks; the
// dispatch goes by the system's answer, so it takes no path that either
// refuses. Run also with AVX-512 withheld (ctest cpp_paths_avx512_withheld).
TEST(CpuFeatures, NoPathTheSystemOrTheCpuRefuses) {
  const rbf::cpu::Features system = rbf::cpu::features_by_system();
  const rbf::cpu::Features cpuid = rbf::cpu::features_by_cpuid();
  EXPECT_EQ(0u, system.present & ~cpuid.present)
      << "the system grants features the CPU lacks: " << system.present << " of " << cpuid.present;
  const rbf::paths::LanePathList by_dispatch = rbf::paths::lane_paths(rbf::cpu::features());
  const rbf::paths::LanePathList by_system = rbf::paths::lane_paths(system);
  const rbf::paths::LanePathList by_cpuid = rbf::paths::lane_paths(cpuid);
  ASSERT_EQ(by_dispatch.count, by_system.count);
  ASSERT_EQ(by_dispatch.count, by_cpuid.count);
  for (int row = 0; row < by_dispatch.count; ++row) {
    if (!by_dispatch.rows[row].runs_here) continue;
    EXPECT_TRUE(by_system.rows[row].runs_here) << by_dispatch.rows[row].name << ": the system refuses it";
    EXPECT_TRUE(by_cpuid.rows[row].runs_here) << by_dispatch.rows[row].name << ": the CPU refuses it";
  }
  // What the test says of a machine whose system withholds a feature.
  const uint32_t avx512 = rbf::cpu::kAvx512f | rbf::cpu::kAvx512vl;
  if (cpuid.has(avx512) && !system.has(avx512)) std::printf("AVX-512: the CPU has it, the system withholds it\n");
  if (cpuid.has(rbf::cpu::kAvx2) && !system.has(rbf::cpu::kAvx2)) {
    std::printf("AVX2: the CPU has it, the system withholds it\n");
  }
}
#endif

// The skip of exp below the underflow argument is only exact if this
// platform's exp agrees: +0 there and below, and not yet +0 one step above.
TEST(ExpUnderflowArgument, MatchesThisPlatformsExp) {
  const double at = rbf::kKernelExpZeroArgument;
  EXPECT_SAME_BITS(0.0, runtime_exp(at));
  EXPECT_GT(runtime_exp(std::nextafter(at, 0.0)), 0.0);
  double below = at;
  for (int step = 0; step < 16; ++step) {
    below = std::nextafter(below, -1e308);
    EXPECT_SAME_BITS(0.0, runtime_exp(below)) << below;
  }
  Sampler sample(3);
  for (int trial = 0; trial < 1000; ++trial) {
    const double v = at - std::exp(sample.normal(8.0));
    EXPECT_SAME_BITS(0.0, runtime_exp(v)) << v;
  }
  for (double v : {-1e3, -1e300, -std::numeric_limits<double>::max(),
                   -std::numeric_limits<double>::infinity()}) {
    EXPECT_SAME_BITS(0.0, runtime_exp(v)) << v;
  }
}

// What the build says of its paths (rbfinfo) is what the dispatch does: the
// path of each count of coordinates is the one a call large enough to ask
// takes, and the lists are the list's, as this CPU answers.
TEST(BuildFacts, NameThePathsTheDispatchTakes) {
  std::string compiled, running;
  for (const LanePath& row : compiled_paths()) {
    compiled += (compiled.empty() ? "" : " ") + std::string(row.name);
    if (row.runs_here) running += (running.empty() ? "" : " ") + std::string(row.name);
  }
  const rbf::BuildFacts every_range = rbf::build_facts(-1);
  EXPECT_EQ(compiled, every_range.paths);
  EXPECT_EQ(running, every_range.runs);
  for (int32_t d : {0, 1, 2, 3, 8, 9, 16, 17, 31, 32, 64, 1000, 2147483647}) {
    const rbf::paths::Path taken = rbf::paths::selected_path(d, int64_t{1} << 40, int64_t{1} << 40);
    EXPECT_STREQ(taken.lanes, rbf::build_facts(d).path) << d << " coordinates";
    EXPECT_NE(nullptr, std::strstr(every_range.path, taken.lanes)) << every_range.path;
  }
}

}  // namespace
