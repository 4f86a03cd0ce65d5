// The CPU check: which of the lane sets that need asking this CPU runs, and
// whether the OS saves their registers. Asked afresh on every call (nothing
// is kept). Where the system keeps a record of the features it found (glibc's
// loader from 2.33 on, Windows), that is read, a few ns; elsewhere CPUID and
// XGETBV are asked, which a virtual machine's hypervisor answers
// (microseconds).
#ifndef RBF_CPU_FEATURES_H
#define RBF_CPU_FEATURES_H

#include <cstdint>

#include "rbf_kernel_paths.h"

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

namespace rbf {
namespace cpu {

// The fewest kernel values for which a call asks (rbf_bench's small-call
// table and CPU check costs): below 256, AVX2 measured 0.75-1.24 of the SSE2
// lanes' time per call (norms of up to 16 centers mostly slower, values of
// 16-128 centers 0.88-1.03), no gain worth any check. Where CPUID is asked
// (2.0-2.3 us a check in a virtual machine here, 20-25 us in others), AVX2
// saves 0-6 ns per kernel value, less than the check below some thousands.
#if RBF_HAVE_SYSTEM_CPU_FEATURES
constexpr int64_t kWorthAskingFrom = 256;
#else
constexpr int64_t kWorthAskingFrom = 4096;
#endif

// All false where the build has no lanes that need asking.
struct Features {
  bool avx2 = false;
  bool fma = false;     // FMA3 (the AVX2 lanes' exact products need it too)
  bool avx512 = false;  // AVX-512F and AVX-512VL, with the opmask and ZMM state saved
};

// The dispatch's way of asking: the system's record where there is one.
Features features();

#if RBF_HAVE_AVX2_LANES
// The CPU itself: CPUID leaves 1 and 7 and XGETBV, one call for both answers.
Features features_by_cpuid();
#endif
#if RBF_HAVE_SYSTEM_CPU_FEATURES
Features features_by_system();
#endif

}  // namespace cpu
}  // namespace rbf

#endif
