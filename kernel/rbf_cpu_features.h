// The CPU check: which optional features this CPU has and the OS saves the
// registers of, for the lane sets that need asking. Asked afresh on every
// call (nothing is kept). Where the system keeps a record of the features it
// found (glibc's loader from 2.33 on, Windows), that is read; elsewhere CPUID
// and XGETBV are asked, which a virtual machine's hypervisor answers (the
// costs of each way: doc/performance.md).
#ifndef RBF_CPU_FEATURES_H
#define RBF_CPU_FEATURES_H

#include <cstdint>

// Where the CPU can be asked: x86-64 with GCC or clang (CPUID and XGETBV in
// their form). Elsewhere no lanes need asking, and every answer is no.
#if defined(__x86_64__) && defined(__GNUC__)
#define RBF_CPU_CHECK_X86 1
#else
#define RBF_CPU_CHECK_X86 0
#endif

#if RBF_CPU_CHECK_X86 && defined(__GLIBC__) && \
    (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
#define RBF_HAVE_SYSTEM_CPU_FEATURES 1
#define RBF_SYSTEM_CPU_FEATURES_GLIBC 1
#elif RBF_CPU_CHECK_X86 && defined(_WIN32)
#define RBF_HAVE_SYSTEM_CPU_FEATURES 1
#define RBF_SYSTEM_CPU_FEATURES_WINDOWS 1
#else
#define RBF_HAVE_SYSTEM_CPU_FEATURES 0
#endif

namespace rbf {
namespace cpu {

// The fewest kernel values for which a call asks: below them the widest
// lanes gain less than the check costs (doc/performance.md, small calls).
#if RBF_HAVE_SYSTEM_CPU_FEATURES
constexpr int64_t kWorthAskingFrom = 256;
#else
constexpr int64_t kWorthAskingFrom = 4096;
#endif

// The optional features a lane set may need, each as GCC's and clang's
// target attribute names it: feature k is bit k. Each is set only where the
// CPU has it and the OS saves the registers it uses.
// (Characters, not pointers: no relocated data, so nothing writable at load.)
constexpr char kFeatureNames[][12] = {"avx2", "fma", "avx512f", "avx512vl"};
constexpr int kFeatureCount = sizeof kFeatureNames / sizeof kFeatureNames[0];
enum Feature : uint32_t {
  kAvx2 = 1u << 0,
  kFma = 1u << 1,
  kAvx512f = 1u << 2,
  kAvx512vl = 1u << 3,
  kUnknownFeature = 1u << 31,
};

// Whether `text` starts with `name`, followed by a comma or its end.
constexpr bool starts_with_name(const char* text, const char* name) {
  for (; *name != '\0'; ++text, ++name) {
    if (*text != *name) return false;
  }
  return *text == ',' || *text == '\0';
}

// The feature `name` (a whole name, up to a comma or the end), or
// kUnknownFeature where the CPU check does not answer it.
constexpr uint32_t feature_named(const char* name) {
  for (int k = 0; k < kFeatureCount; ++k) {
    if (starts_with_name(name, kFeatureNames[k])) return 1u << k;
  }
  return kUnknownFeature;
}
static_assert(feature_named("avx2") == kAvx2 && feature_named("fma") == kFma &&
                  feature_named("avx512f") == kAvx512f && feature_named("avx512vl") == kAvx512vl,
              "kFeatureNames names the features in the order of their bits");

// The features a target string such as "avx2,fma" names ("" names none),
// with kUnknownFeature for any name the CPU check does not answer.
constexpr uint32_t features_named(const char* target) {
  uint32_t named = 0;
  for (const char* at = target; *at != '\0';) {
    named |= feature_named(at);
    while (*at != ',' && *at != '\0') ++at;
    if (*at == ',') ++at;
  }
  return named;
}

// The features found; none where the CPU cannot be asked.
struct Features {
  uint32_t present = 0;
  constexpr bool has(uint32_t needed) const { return (present & needed) == needed; }
};

// The dispatch's way of asking: the system's record where there is one.
Features features();

#if RBF_CPU_CHECK_X86
// The CPU itself: CPUID leaves 1 and 7 and XGETBV, one call for every answer.
Features features_by_cpuid();
#endif
#if RBF_HAVE_SYSTEM_CPU_FEATURES
Features features_by_system();
#endif

}  // namespace cpu
}  // namespace rbf

#endif
