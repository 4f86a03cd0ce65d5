// The CPU check, every way of asking in one place: CPUID and XGETBV, glibc's
// loader record, Windows' record. Calls nothing else in the kernel.
#include "rbf_compiler.h"

#include "rbf_cpu_features.h"

#if RBF_CPU_CHECK_X86
#include <cpuid.h>
#endif
#if RBF_SYSTEM_CPU_FEATURES_WINDOWS
// MinGW's own headers or the build may have defined these already.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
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
namespace cpu {

#if RBF_CPU_CHECK_X86

// XCR0: the register state the OS saves across context switches.
constexpr unsigned kSseAvxState = 0x06u;           // bits 1, 2: XMM, YMM upper halves
constexpr unsigned kAvx512State = 0xe0u;           // bits 5-7: opmask, ZMM_Hi256, Hi16_ZMM

// What the CPU says itself, and what the OS saves: 2 CPUID leaves and one
// XGETBV answer both questions. In a virtual machine each CPUID leaves the
// guest for the hypervisor, which makes this the slow way to ask, so leaf 0
// (the highest leaf) is not asked: leaf 1 exists on every x86-64 CPU, and
// leaf 7 is asked only after leaf 1 reported OSXSAVE, which the OS can set
// only on a CPU with XSAVE, and XSAVE's state components are enumerated by
// leaf 0xD, so such a CPU's leaves go at least to 0xD.
Features features_by_cpuid() {
  unsigned eax, ebx, ecx, edx;
  __cpuid(1, eax, ebx, ecx, edx);
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return {};
  unsigned xcr0_low, xcr0_high;
  __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
  if ((xcr0_low & kSseAvxState) != kSseAvxState) return {};
  Features found;
  if ((ecx & bit_FMA) != 0) found.present |= kFma;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  if ((ebx & bit_AVX2) != 0) found.present |= kAvx2;
  if ((xcr0_low & kAvx512State) == kAvx512State) {
    if ((ebx & bit_AVX512F) != 0) found.present |= kAvx512f;
    if ((ebx & bit_AVX512VL) != 0) found.present |= kAvx512vl;
  }
  return found;
}

#endif  // RBF_CPU_CHECK_X86

#if RBF_SYSTEM_CPU_FEATURES_GLIBC
// What glibc's dynamic loader found when the process started, read through
// a function of ld.so (no state of ours): "active" is its own CPUID and
// XCR0 test, the same questions as above.
Features features_by_system() {
  Features found;
  if (CPU_FEATURE_ACTIVE(AVX2)) found.present |= kAvx2;
  if (CPU_FEATURE_ACTIVE(FMA)) found.present |= kFma;
  // AVX-512VL extends AVX-512F: a tunable that withholds F leaves VL
  // active, and no lanes use VL alone.
  if (CPU_FEATURE_ACTIVE(AVX512F)) {
    found.present |= kAvx512f;
    if (CPU_FEATURE_ACTIVE(AVX512VL)) found.present |= kAvx512vl;
  }
  return found;
}
#elif RBF_SYSTEM_CPU_FEATURES_WINDOWS
// What the Windows kernel found at boot, read from the page it shares with
// every process: a feature only where the CPU has it and the OS saves its
// registers. A Windows too old to know a feature answers no, and lanes that
// give the same bits run. Windows keeps no record of AVX-512VL: where it
// reports AVX-512F, leaf 7 is asked for VL (one CPUID, on such CPUs only).
#ifndef PF_AVX2_INSTRUCTIONS_AVAILABLE
#define PF_AVX2_INSTRUCTIONS_AVAILABLE 40
#endif
#ifndef PF_AVX512F_INSTRUCTIONS_AVAILABLE
#define PF_AVX512F_INSTRUCTIONS_AVAILABLE 41
#endif
Features features_by_system() {
  Features found;
  if (IsProcessorFeaturePresent(PF_AVX2_INSTRUCTIONS_AVAILABLE) != 0) {
    found.present |= kAvx2;
    // No record of FMA either; the OS saves the YMM state it uses wherever
    // it reports AVX2, so leaf 1's bit answers (one CPUID, on such CPUs only).
    unsigned eax, ebx, ecx, edx;
    __cpuid(1, eax, ebx, ecx, edx);
    if ((ecx & bit_FMA) != 0) found.present |= kFma;
  }
  if (IsProcessorFeaturePresent(PF_AVX512F_INSTRUCTIONS_AVAILABLE) != 0) {
    found.present |= kAvx512f;
    unsigned eax, ebx, ecx, edx;
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    if ((ebx & bit_AVX512VL) != 0) found.present |= kAvx512vl;
  }
  return found;
}
#endif

Features features() {
#if RBF_HAVE_SYSTEM_CPU_FEATURES
  return features_by_system();
#elif RBF_CPU_CHECK_X86
  return features_by_cpuid();
#else
  return {};
#endif
}

}  // namespace cpu
}  // namespace rbf
