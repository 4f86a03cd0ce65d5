// The documented loops, one center at a time, and the one dispatch: which
// lane path a call takes, asked of the CPU on every call.
#include "rbf_compiler.h"

#include "rbf_kernel.h"

#include <cmath>

#include "rbf_kernel_paths.h"

#if RBF_HAVE_AVX2_LANES
#include <cpuid.h>
#endif
#if RBF_SYSTEM_CPU_FEATURES_WINDOWS
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif
#if RBF_SYSTEM_CPU_FEATURES_GLIBC
#if defined(__clang__)
// The header's inline functions return C's _Bool, which GCC also accepts in
// C++ and clang does not.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#endif

namespace rbf {
namespace {

// With no coordinates nothing is read, so every center may share offset 0;
// stepping by a negative d would form pointers before the array.
int32_t column_stride(int32_t d) { return d > 0 ? d : 0; }

}  // namespace

double squared_distance(const double* a, const double* b, int32_t d) {
  double s = 0.0;
  for (int32_t k = 0; k < d; ++k) {
    const double t = a[k] - b[k];
    s = s + t * t;
  }
  return s;
}

double gaussian_kernel(const double* a, const double* b, int32_t d, double sigma) {
  double u = squared_distance(a, b, d) / sigma;
  u = u / sigma;
  return std::exp(-u);
}

namespace paths {

double expansion_value_plain(const double* weights, const double* centers, int32_t d,
                             int32_t n, const double* x, double sigma) {
  double f = 0.0;
  const int32_t stride = column_stride(d);
  int32_t offset = 0;
  for (int32_t i = 0; i < n; ++i) {
    f = f + gaussian_kernel(centers + offset, x, d, sigma) * weights[i];
    offset += stride;
  }
  return f;
}

double expansion_norm_plain(const double* weights, const double* centers, int32_t d,
                            int32_t n, double sigma) {
  double total = 0.0;
  const int32_t stride = column_stride(d);
  int32_t offset_i = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double wi = weights[i];
    int32_t offset_j = 0;
    for (int32_t j = 0; j < n; ++j) {
      const double kv = gaussian_kernel(centers + offset_i, centers + offset_j, d, sigma);
      total = total + kv * (wi * weights[j]);
      offset_j += stride;
    }
    offset_i += stride;
  }
  return std::sqrt(total);
}

void kernel_values_plain(const double* centers, int32_t d, int32_t n, const double* x,
                         double sigma, double* values) {
  const int32_t stride = column_stride(d);
  int32_t offset = 0;
  for (int32_t i = 0; i < n; ++i) {
    values[i] = gaussian_kernel(centers + offset, x, d, sigma);
    offset += stride;
  }
}

#if RBF_HAVE_AVX2_LANES

// What the CPU says itself (CPUID leaves 1 and 7), and whether the OS saves
// the SSE and AVX register state across context switches (XCR0 bits 1 and
// 2, read with XGETBV, which needs OSXSAVE): only then may AVX2 run. In a
// virtual machine each CPUID leaves the guest for the hypervisor, which
// makes this the slow way to ask.
bool avx2_reported_by_cpuid() {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return false;
  unsigned xcr0_low, xcr0_high;
  __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
  if ((xcr0_low & 0x6u) != 0x6u) return false;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx & bit_AVX2) != 0;
}

#if RBF_SYSTEM_CPU_FEATURES_GLIBC
// What glibc's dynamic loader found when the process started, read through
// a function of ld.so (no state of ours): "active" is its own CPUID and
// XCR0 test, the same questions as above.
bool avx2_reported_by_system() { return CPU_FEATURE_ACTIVE(AVX2); }
#elif RBF_SYSTEM_CPU_FEATURES_WINDOWS
// What the Windows kernel found at boot, read from the page it shares with
// every process: AVX2 only where the CPU has it and the OS saves its
// registers. A Windows too old to know the feature answers no, and the
// SSE2 lanes (the same bits) run.
#ifndef PF_AVX2_INSTRUCTIONS_AVAILABLE
#define PF_AVX2_INSTRUCTIONS_AVAILABLE 40
#endif
bool avx2_reported_by_system() {
  return IsProcessorFeaturePresent(PF_AVX2_INSTRUCTIONS_AVAILABLE) != 0;
}
#endif

bool avx2_supported() {
#if RBF_HAVE_SYSTEM_CPU_FEATURES
  return avx2_reported_by_system();
#else
  return avx2_reported_by_cpuid();
#endif
}

#endif  // RBF_HAVE_AVX2_LANES

namespace {

struct LanePath {
  ValueFn value;
  NormFn norm;
  KernelValuesFn kernel_values;
};

// The widest compiled path this CPU runs.
LanePath selected_path() {
#if RBF_HAVE_AVX2_LANES
  if (avx2_supported()) return {expansion_value_avx2, expansion_norm_avx2, kernel_values_avx2};
#endif
#if RBF_HAVE_SSE2_LANES
  return {expansion_value_sse2, expansion_norm_sse2, kernel_values_sse2};
#elif RBF_HAVE_NEON_LANES
  return {expansion_value_neon, expansion_norm_neon, kernel_values_neon};
#else
  return {expansion_value_portable, expansion_norm_portable, kernel_values_portable};
#endif
}

}  // namespace

ValueFn selected_value_path() { return selected_path().value; }
NormFn selected_norm_path() { return selected_path().norm; }
KernelValuesFn selected_kernel_values_path() { return selected_path().kernel_values; }

}  // namespace paths

double expansion_value(const double* weights, const double* centers, int32_t d,
                       int32_t n, const double* x, double sigma) {
  return paths::selected_value_path()(weights, centers, d, n, x, sigma);
}

double expansion_norm(const double* weights, const double* centers, int32_t d,
                      int32_t n, double sigma) {
  return paths::selected_norm_path()(weights, centers, d, n, sigma);
}

}  // namespace rbf
