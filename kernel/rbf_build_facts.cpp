// The build's facts (rbf_build_facts.h): what the compiler fixed, read from
// its predefined macros, and what the dispatch's list of paths and the CPU
// check answer now. What the C library running is, is asked here alone.
#include "rbf_compiler.h"

#include <cstdarg>
#include <cstdint>
#include <cstddef>
#include <cstdio>

#include "rbf_build_facts.h"
#include "rbf_cpu_features.h"
#include "rbf_kernel_exp.h"
#include "rbf_lane_paths.h"
#include "rbf_version.h"

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

namespace rbf {
namespace {

// Appends to a fixed buffer, cutting what does not fit.
template <std::size_t N>
void append(char (&text)[N], const char* format, ...) {
  std::size_t used = 0;
  while (used < N && text[used] != '\0') ++used;
  if (used + 1 >= N) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + used, N - used, format, args);
  va_end(args);
}

// "word, word": a separator before every word but the first.
template <std::size_t N>
void append_word(char (&text)[N], const char* separator, const char* word) {
  append(text, "%s%s", text[0] == '\0' ? "" : separator, word);
}

template <std::size_t N>
void describe_flags(char (&text)[N]) {
#if defined(__OPTIMIZE__) || (defined(_MSC_VER) && !defined(_DEBUG))
  append_word(text, ", ", "optimized");
#else
  append_word(text, ", ", "not optimized");
#endif
  append(text, ", C++ %ld", static_cast<long>(__cplusplus));
  // The instruction sets the compiler may use everywhere (its -march);
  // the lane paths add their own, chosen at run time.
#if defined(__x86_64__) || defined(_M_X64)
  append_word(text, ", ", "baseline x86-64");
#if defined(__AVX512F__)
  append(text, " +avx512f");
#endif
#if defined(__AVX2__)
  append(text, " +avx2");
#endif
#if defined(__FMA__)
  append(text, " +fma");
#endif
#elif defined(__aarch64__) || defined(_M_ARM64)
  append_word(text, ", ", "baseline aarch64");
#endif
#if defined(__SANITIZE_ADDRESS__)
  append_word(text, ", ", "AddressSanitizer");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  append_word(text, ", ", "AddressSanitizer");
#endif
#endif
}

template <std::size_t N>
void describe_system(char (&text)[N]) {
#if defined(_WIN32)
  append(text, "Windows");
#elif defined(__APPLE__)
  append(text, "macOS");
#elif defined(__linux__)
  append(text, "Linux");
#else
  append(text, "an unknown system");
#endif
#if defined(__x86_64__) || defined(_M_X64)
  append(text, " x86-64");
#elif defined(__aarch64__) || defined(_M_ARM64)
  append(text, " aarch64");
#endif
  // The C library whose exp the platform's mode calls.
#if defined(__GLIBC__)
  append(text, ", glibc %s", gnu_get_libc_version());
#elif defined(_UCRT)
  append(text, ", the Universal C Runtime");
#elif defined(__MINGW32__)
  append(text, ", msvcrt");
#endif
}

template <std::size_t N>
void describe_path(char (&text)[N], const paths::LanePathList& list, int32_t d) {
  if (d >= 0) {
    for (const paths::LanePath& row : list) {
      // A call of long rows: every row's fewest centers reached.
      if (row.takes(d, INT64_MAX)) {
        append(text, "%s", row.name);
        return;
      }
    }
    return;
  }
  // Each path that runs here takes the coordinates from its own fewest up to
  // where a path before it in the list takes over, on rows of its fewest
  // centers or more (shorter rows take the next path that runs here); a path
  // that no call takes is left out.
  int32_t taken_from = INT32_MAX;
  for (const paths::LanePath& row : list) {
    if (!row.takes(INT32_MAX, INT64_MAX) || row.from_coordinates >= taken_from) continue;
    char range[48];
    if (taken_from == INT32_MAX) {
      std::snprintf(range, sizeof range, "%s from %d coordinates", row.name,
                    static_cast<int>(row.from_coordinates));
    } else {
      std::snprintf(range, sizeof range, "%s from %d to %d", row.name,
                    static_cast<int>(row.from_coordinates), static_cast<int>(taken_from - 1));
    }
    append_word(text, ", ", range);
    if (row.from_centers > 0) append(text, " and %d centers", static_cast<int>(row.from_centers));
    taken_from = row.from_coordinates;
    if (taken_from <= 0) break;
  }
}

}  // namespace

BuildFacts build_facts(int32_t d) {
  BuildFacts facts{};
  facts.version = RBF_VERSION;
  facts.exp = kKernelExpName;
  append(facts.compiler, "%s", RBF_COMPILER_NAME);
  describe_flags(facts.flags);
  describe_system(facts.system);

  const cpu::Features found = cpu::features();
  for (int k = 0; k < cpu::kFeatureCount; ++k) {
    if (found.has(1u << k)) append_word(facts.cpu, " ", cpu::kFeatureNames[k]);
  }
  if (facts.cpu[0] == '\0') append(facts.cpu, "none");

  const paths::LanePathList list = paths::lane_paths(found);
  for (const paths::LanePath& row : list) {
    append_word(facts.paths, " ", row.name);
    if (row.runs_here) append_word(facts.runs, " ", row.name);
  }
  describe_path(facts.path, list, d);
  return facts;
}

}  // namespace rbf
