// MinGW-w64 links its own exp, which runs on the x87 unit and so follows the
// x87 precision control: Windows starts x86-64 processes at 53 bits, wine
// starts them at 64. The test programs' main calls this first: with
// RBF_X87_PRECISION=53 or 64 in the environment it sets that precision for
// the main thread (where every test runs), so ctest can run each suite at
// both. The tests compare with references computed in the same process,
// so both settings must pass. Elsewhere exp does not use the x87 unit and
// the variable is refused.
#ifndef RBF_TESTS_X87_PRECISION_H
#define RBF_TESTS_X87_PRECISION_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rbf_test {

// False (after saying why) when the variable asks for what cannot be done.
inline bool apply_x87_precision_from_environment() {
  const char* asked = std::getenv("RBF_X87_PRECISION");
  if (asked == nullptr || *asked == '\0') return true;
#if defined(_WIN32) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  constexpr unsigned short kPrecisionField = 0x0300;  // control word bits 8-9
  unsigned short precision;
  if (std::strcmp(asked, "53") == 0) {
    precision = 0x0200;
  } else if (std::strcmp(asked, "64") == 0) {
    precision = 0x0300;
  } else {
    std::fprintf(stderr, "RBF_X87_PRECISION must be 53 or 64; got '%s'\n", asked);
    return false;
  }
  unsigned short control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control = static_cast<unsigned short>((control & ~kPrecisionField) | precision);
  __asm__ volatile("fldcw %0" : : "m"(control));
  unsigned short now;
  __asm__ volatile("fnstcw %0" : "=m"(now));
  if ((now & kPrecisionField) != precision) {
    std::fprintf(stderr, "the x87 precision control did not take %s bits\n", asked);
    return false;
  }
  std::printf("x87 precision control: %s bits\n", asked);
  return true;
#else
  std::fprintf(stderr, "RBF_X87_PRECISION=%s: only MinGW-w64 builds for x86 set the x87 precision\n", asked);
  return false;
#endif
}

}  // namespace rbf_test

#endif
