// The expansions and kernel matrices allocate nothing, however many centers: every allocation
// in this process passes through the counting functions below, and the count
// must not move during a call. Replacing the global operator new is standard
// C++ and works with every compiler; the malloc family can be replaced only
// where the C library exposes its real entries (glibc's __libc_*), so
// elsewhere C allocations go uncounted and CountingSeesMalloc skips.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "rbf_kernel.h"
#include "rbf_cpu_features.h"
#include "rbf_lane_paths.h"

namespace {
std::atomic<long> g_allocations{0};
void count_one() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

// The array forms and the nothrow forms call these.
void* operator new(std::size_t size) {
  count_one();
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#if defined(__GLIBC__)
#define RBF_COUNTS_MALLOC 1
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

// The C library's own calls end here too, since this executable's
// definitions take precedence over the C library's.
extern "C" void* malloc(std::size_t size) {
  count_one();
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  count_one();
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
  count_one();
  return __libc_realloc(p, size);
}
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) {
  count_one();
  return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  count_one();
  *out = __libc_memalign(alignment, size);
  return *out != nullptr ? 0 : ENOMEM;
}
#else
#define RBF_COUNTS_MALLOC 0
#endif

namespace {

template <class F>
long allocations_during(F&& f) {
  const long before = g_allocations.load();
  f();
  return g_allocations.load() - before;
}

struct Centers {
  std::vector<double> weights, centers;
};

Centers random_centers(int32_t d, int32_t n) {
  std::mt19937_64 rng(9);
  std::normal_distribution<double> randn;
  Centers c{std::vector<double>(n), std::vector<double>(static_cast<std::size_t>(n) * d)};
  for (double& v : c.weights) v = randn(rng);
  for (double& v : c.centers) v = randn(rng);
  return c;
}

double* volatile g_escape;

// Without these, a broken hook would pass the checks below unseen.
TEST(Allocation, CountingSeesOperatorNew) {
  EXPECT_GE(allocations_during([] {
              std::vector<double> v(1000);
              g_escape = v.data();
            }),
            1);
}

void* volatile g_escape_c;

TEST(Allocation, CountingSeesMalloc) {
  if (!RBF_COUNTS_MALLOC) {
    GTEST_SKIP() << "this C library's malloc cannot be replaced: only operator new is counted";
  }
  EXPECT_GE(allocations_during([] {
              g_escape_c = std::malloc(64);
              std::free(g_escape_c);
            }),
            1);
}

// 20000 centers: an n x n kernel matrix would need 3.2 GB. A small sigma
// keeps the run short (most kernel values underflow and skip exp) while
// some thousands of pairs still call it.
TEST(Allocation, NormOfManyCentersAllocatesNothing) {
  const int32_t d = 3, n = 20000;
  const double sigma = 0.02;
  const Centers c = random_centers(d, n);
  double norm = 0.0;
  EXPECT_EQ(0, allocations_during([&] {
              norm = rbf::expansion_norm(c.weights.data(), c.centers.data(), d, n, sigma);
            }));
  EXPECT_GT(norm, 0.0);
  // Every other path this CPU runs, on a tenth of the centers: the plain
  // loop calls exp on every pair, and the portable lanes may run under an
  // emulator.
  for (const rbf::paths::LanePath& path : rbf::paths::lane_paths(rbf::cpu::features())) {
    if (!path.runs_here) continue;
    EXPECT_EQ(0, allocations_during([&] {
                norm = path.path.expansion_norm(c.weights.data(), c.centers.data(), d, n / 10, sigma);
              })) << path.name;
  }
}

// Many points against many centers: the idiom's n x m distance matrix would
// be 32 MB; the batch writes only its m values.
TEST(Allocation, ValuesAtManyPointsAllocateNothing) {
  const int32_t d = 8, n = 2000, m = 2000;
  const Centers c = random_centers(d, n);
  const Centers x = random_centers(d, m);
  std::vector<double> values(m, 0.0);
  EXPECT_EQ(0, allocations_during([&] {
              rbf::expansion_value_at_points(c.weights.data(), c.centers.data(), d, n,
                                             x.centers.data(), m, 2.0, values.data());
            }));
  EXPECT_NE(0.0, values[0]);
  EXPECT_NE(0.0, values[m - 1]);
}

// A kernel matrix writes its entries into the caller's array and allocates
// nothing else, in either form.
TEST(Allocation, KernelMatricesAllocateNothing) {
  const int32_t d = 8, m = 600, n = 500;
  const Centers a = random_centers(d, m);
  const Centers b = random_centers(d, n);
  std::vector<double> k(static_cast<std::size_t>(m) * m, 0.0);
  EXPECT_EQ(0, allocations_during([&] {
              rbf::kernel_matrix_columns(a.centers.data(), d, m, b.centers.data(), 0, n, 2.0,
                                         k.data());
            }));
  EXPECT_NE(0.0, k[static_cast<std::size_t>(m) * n - 1]);
  EXPECT_EQ(0, allocations_during([&] {
              rbf::kernel_matrix_symmetric_columns(a.centers.data(), d, m, 0, m, 2.0, k.data());
            }));
  EXPECT_EQ(1.0, k.back());
}

}  // namespace
