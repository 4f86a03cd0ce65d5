// The one exp every kernel value goes through, chosen when the library is
// built: the platform's libm (the default), or with RBF_EXP_CORRECTLY_ROUNDED
// defined (CMake -DRBF_EXP=correctly_rounded) this library's own correctly
// rounded exp, which gives the same bits on every platform. doc/exp.md.
#ifndef RBF_KERNEL_EXP_H
#define RBF_KERNEL_EXP_H

#include <cmath>

#include "rbf_exp.h"

namespace rbf {

#if defined(RBF_EXP_CORRECTLY_ROUNDED)
inline double kernel_exp(double x) { return correctly_rounded_exp(x); }
constexpr bool kKernelExpIsCorrectlyRounded = true;
constexpr const char* kKernelExpName = "correctly_rounded";  // as CMake's RBF_EXP says it
// The largest argument whose exp is +0 (every smaller one, -inf included,
// gives +0 too); the fast paths skip exp at or below it.
constexpr double kKernelExpZeroArgument = kCorrectlyRoundedExpZeroArgument;
#else
inline double kernel_exp(double x) { return std::exp(x); }
constexpr bool kKernelExpIsCorrectlyRounded = false;
constexpr const char* kKernelExpName = "platform";
// glibc's libm (exp rounds values below half the smallest subnormal to
// zero); a test checks it against the exp the library is linked with.
constexpr double kKernelExpZeroArgument = -0x1.74910d52d3052p+9;  // about -745.1332
#endif

// Whether the lane paths run the correctly rounded exp's fast path in lanes
// (rbf_exp_lanes.inc). RBF_EXP_SCALAR_LANES, for the benchmark alone, calls
// it lane by lane instead, as the lanes did before: the same bits, slower.
#if defined(RBF_EXP_CORRECTLY_ROUNDED) && !defined(RBF_EXP_SCALAR_LANES)
constexpr bool kKernelExpInLanes = true;
#else
constexpr bool kKernelExpInLanes = false;
#endif

}  // namespace rbf

#endif
