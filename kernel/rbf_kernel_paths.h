// Internal to the kernel: every compiled path of the two expansions and of
// a kernel matrix's column, so that tests and benchmarks can call each one
// directly. rbf_kernel.h's expansion_value, expansion_norm and kernel
// matrices pick among them per call; all return the bits of the plain loops.
//
// Which lane paths a build holds (each is a file of its own, kernel/lanes_*.cpp,
// that compiles to nothing where its macro is 0):
//   portable  every build: standard C++ on plain arrays of doubles
//   sse2      x86-64 with GCC or clang (SSE2 is the x86-64 baseline)
//   avx2      the same builds, called only where the CPU and OS run AVX2
//   neon      aarch64 (NEON is the aarch64 baseline)
// RBF_PORTABLE_ONLY builds the portable path alone (with the plain loop), as
// a compiler or CPU without any of the others gets it.
#ifndef RBF_KERNEL_PATHS_H
#define RBF_KERNEL_PATHS_H

#include <cstdint>

#define RBF_HAVE_PORTABLE_LANES 1

#if !defined(RBF_PORTABLE_ONLY) && defined(__x86_64__) && defined(__GNUC__)
#define RBF_HAVE_SSE2_LANES 1
#define RBF_HAVE_AVX2_LANES 1
#else
#define RBF_HAVE_SSE2_LANES 0
#define RBF_HAVE_AVX2_LANES 0
#endif

// Where the system keeps its own record of the CPU features it found, and
// whether the OS saves their registers: glibc's dynamic loader from 2.33 on,
// and Windows (IsProcessorFeaturePresent).
#if RBF_HAVE_AVX2_LANES && defined(__GLIBC__) && \
    (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
#define RBF_HAVE_SYSTEM_CPU_FEATURES 1
#define RBF_SYSTEM_CPU_FEATURES_GLIBC 1
#elif RBF_HAVE_AVX2_LANES && defined(_WIN32)
#define RBF_HAVE_SYSTEM_CPU_FEATURES 1
#define RBF_SYSTEM_CPU_FEATURES_WINDOWS 1
#else
#define RBF_HAVE_SYSTEM_CPU_FEATURES 0
#endif

#if !defined(RBF_PORTABLE_ONLY) && (defined(__aarch64__) || defined(_M_ARM64))
#define RBF_HAVE_NEON_LANES 1
#else
#define RBF_HAVE_NEON_LANES 0
#endif

namespace rbf {
namespace paths {

// The largest argument whose exp is +0 with glibc's libm (exp rounds values
// below half the smallest subnormal to zero); every smaller argument, -inf
// included, gives +0 as well. The fast paths skip the call at or below it.
// A test checks this against the exp the library is linked with.
constexpr double kExpUnderflowArgument = -0x1.74910d52d3052p+9;  // about -745.1332

using ValueFn = double (*)(const double* weights, const double* centers, int32_t d, int32_t n,
                           const double* x, double sigma);
using NormFn = double (*)(const double* weights, const double* centers, int32_t d, int32_t n,
                          double sigma);
// values[i] = gaussian_kernel(center_i, x, d, sigma), i in 0..n-1: one column
// of a kernel matrix.
using KernelValuesFn = void (*)(const double* centers, int32_t d, int32_t n, const double* x,
                                double sigma, double* values);

// The path expansion_value / expansion_norm / the kernel matrices take for a call made now, on
// this CPU: a caller that evaluates many expansions in one call asks once.
ValueFn selected_value_path();
NormFn selected_norm_path();
KernelValuesFn selected_kernel_values_path();

// The loops exactly as documented in rbf_kernel.h, one center at a time.
double expansion_value_plain(const double* weights, const double* centers, int32_t d,
                             int32_t n, const double* x, double sigma);
double expansion_norm_plain(const double* weights, const double* centers, int32_t d,
                            int32_t n, double sigma);
void kernel_values_plain(const double* centers, int32_t d, int32_t n, const double* x,
                         double sigma, double* values);

// Blocks of centers in lanes, one center a lane, over the one block
// algorithm of rbf_kernel_lanes.inc.
double expansion_value_portable(const double* weights, const double* centers, int32_t d,
                                int32_t n, const double* x, double sigma);
double expansion_norm_portable(const double* weights, const double* centers, int32_t d,
                               int32_t n, double sigma);
void kernel_values_portable(const double* centers, int32_t d, int32_t n, const double* x,
                            double sigma, double* values);

#if RBF_HAVE_SSE2_LANES
double expansion_value_sse2(const double* weights, const double* centers, int32_t d,
                            int32_t n, const double* x, double sigma);
double expansion_norm_sse2(const double* weights, const double* centers, int32_t d,
                           int32_t n, double sigma);
void kernel_values_sse2(const double* centers, int32_t d, int32_t n, const double* x,
                        double sigma, double* values);
#endif

#if RBF_HAVE_AVX2_LANES
// Only where avx2_supported().
double expansion_value_avx2(const double* weights, const double* centers, int32_t d,
                            int32_t n, const double* x, double sigma);
double expansion_norm_avx2(const double* weights, const double* centers, int32_t d,
                           int32_t n, double sigma);
void kernel_values_avx2(const double* centers, int32_t d, int32_t n, const double* x,
                        double sigma, double* values);
// Asked afresh on every call (nothing is kept): the CPU has AVX2 and the OS
// saves the AVX registers. Where the system keeps a record of the CPU
// features it found (glibc's loader from 2.33 on, Windows), that is read (a
// few ns); elsewhere CPUID is asked, which a virtual machine's hypervisor
// answers (microseconds).
bool avx2_supported();
bool avx2_reported_by_cpuid();
#if RBF_HAVE_SYSTEM_CPU_FEATURES
bool avx2_reported_by_system();
#endif
#endif

#if RBF_HAVE_NEON_LANES
double expansion_value_neon(const double* weights, const double* centers, int32_t d,
                            int32_t n, const double* x, double sigma);
double expansion_norm_neon(const double* weights, const double* centers, int32_t d,
                           int32_t n, double sigma);
void kernel_values_neon(const double* centers, int32_t d, int32_t n, const double* x,
                        double sigma, double* values);
#endif

// rbf_kernel.h's kernel matrices over a path of one's choosing.
void kernel_matrix_columns_on(KernelValuesFn path, const double* a, int32_t d, int32_t m,
                              const double* b, int32_t j0, int32_t j1, double sigma, double* k);
void kernel_matrix_symmetric_columns_on(KernelValuesFn path, const double* a, int32_t d,
                                        int32_t m, int32_t j0, int32_t j1, double sigma,
                                        double* k);

}  // namespace paths
}  // namespace rbf

#endif
