// Internal to the kernel: every compiled path of the two expansions, so that
// tests and benchmarks can call each one directly. rbf_kernel.h's
// expansion_value and expansion_norm pick among them per call; all return
// the bits of the plain loops.
#ifndef RBF_KERNEL_PATHS_H
#define RBF_KERNEL_PATHS_H

#include <cstdint>

#if defined(__x86_64__) || defined(__SSE2__)
#define RBF_HAVE_X86_LANES 1
#else
#define RBF_HAVE_X86_LANES 0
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

// The loops exactly as documented in rbf_kernel.h, one center at a time.
double expansion_value_plain(const double* weights, const double* centers, int32_t d,
                             int32_t n, const double* x, double sigma);
double expansion_norm_plain(const double* weights, const double* centers, int32_t d,
                            int32_t n, double sigma);

#if RBF_HAVE_X86_LANES
// Blocks of centers in SIMD lanes, one center a lane: 2 lanes (SSE2, the
// x86-64 baseline) or 4 lanes (AVX2, only where avx2_supported()).
double expansion_value_sse2(const double* weights, const double* centers, int32_t d,
                            int32_t n, const double* x, double sigma);
double expansion_norm_sse2(const double* weights, const double* centers, int32_t d,
                           int32_t n, double sigma);
double expansion_value_avx2(const double* weights, const double* centers, int32_t d,
                            int32_t n, const double* x, double sigma);
double expansion_norm_avx2(const double* weights, const double* centers, int32_t d,
                           int32_t n, double sigma);
bool avx2_supported();
#endif

// The path expansion_value and expansion_norm take on this CPU, for callers
// that evaluate many expansions in one call and ask once.
ValueFn selected_value_path();
NormFn selected_norm_path();

}  // namespace paths
}  // namespace rbf

#endif
