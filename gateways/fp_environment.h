// The floating-point environment of a call: every plug-in computes in the
// IEEE default (round to nearest, subnormals kept, every exception masked),
// whatever the caller's process has set (a library built with fast math
// sets flush-to-zero for the whole process when it loads; other code may
// change the rounding mode), and hands the caller's environment back
// unchanged on every exit. The platform's registers, all in this file:
//   x86-64 (GCC, clang)  MXCSR, saved whole (flags too), its control fields
//                        set to 0x1F80's;
//                        MinGW-w64 also the x87 control word, whose rounding
//                        field its exp follows: set to nearest with every
//                        exception masked; its precision field is left as
//                        the caller's (Windows starts x86-64 processes at 53
//                        bits, wine at 64; see doc/platforms.md)
//   aarch64 (GCC, clang) FPCR set to 0 (nearest, no FZ, no default NaN, no
//                        traps); FPCR and FPSR (the flags) saved and restored
//   anything else        <cfenv>: fegetenv, fesetenv(FE_DFL_ENV), fesetenv
//                        (MSVC, 32-bit x86; untested here)
// An Environment is plain data, so nothing with a destructor is live when
// the host's error call or Octave's interrupt leaves the gateway; the frame
// restores it explicitly before either can leave.
#ifndef RBF_FP_ENVIRONMENT_H
#define RBF_FP_ENVIRONMENT_H

#include <cstdint>

#if defined(__GNUC__) && defined(__x86_64__)
#define RBF_FP_MXCSR 1
#if defined(_WIN32)
#define RBF_FP_X87_CONTROL 1  // MinGW-w64's exp runs on the x87 unit
#endif
#elif defined(__GNUC__) && defined(__aarch64__)
#define RBF_FP_FPCR 1
#else
#include <cfenv>
#define RBF_FP_CFENV 1
#endif

namespace rbf {
namespace fp {

struct Environment {
#if defined(RBF_FP_MXCSR)
  uint32_t mxcsr;
#if defined(RBF_FP_X87_CONTROL)
  uint16_t x87_control;
#endif
#elif defined(RBF_FP_FPCR)
  uint64_t fpcr;
  uint64_t fpsr;
#else
  std::fenv_t env;
#endif
};

#if defined(RBF_FP_MXCSR)
constexpr uint32_t kDefaultMxcsr = 0x1F80;  // all masked, nearest, no FTZ, no DAZ, no flags
constexpr uint32_t kMxcsrFlushToZero = 0x8000;
constexpr uint32_t kMxcsrDenormalsAreZero = 0x0040;
constexpr uint32_t kMxcsrRounding = 0x6000;
constexpr uint16_t kX87Rounding = 0x0C00;
constexpr uint16_t kX87ExceptionMasks = 0x003F;
#endif

// The environment in force now.
inline Environment current() {
  Environment e;
#if defined(RBF_FP_MXCSR)
  __asm__ volatile("stmxcsr %0" : "=m"(e.mxcsr));
#if defined(RBF_FP_X87_CONTROL)
  __asm__ volatile("fnstcw %0" : "=m"(e.x87_control));
#endif
#elif defined(RBF_FP_FPCR)
  __asm__ volatile("mrs %0, fpcr" : "=r"(e.fpcr));
  __asm__ volatile("mrs %0, fpsr" : "=r"(e.fpsr));
#else
  std::fegetenv(&e.env);
#endif
  return e;
}

// Puts `e` in force. The memory clobber keeps the compiler from moving
// loads and stores of results across the switch.
inline void set(const Environment& e) {
#if defined(RBF_FP_MXCSR)
  __asm__ volatile("ldmxcsr %0" : : "m"(e.mxcsr) : "memory");
#if defined(RBF_FP_X87_CONTROL)
  __asm__ volatile("fldcw %0" : : "m"(e.x87_control) : "memory");
#endif
#elif defined(RBF_FP_FPCR)
  __asm__ volatile("msr fpcr, %0" : : "r"(e.fpcr) : "memory");
  __asm__ volatile("msr fpsr, %0" : : "r"(e.fpsr) : "memory");
#else
  std::fesetenv(&e.env);
#endif
}

// What a test compares: every field this file saves.
inline bool same(const Environment& a, const Environment& b) {
#if defined(RBF_FP_MXCSR)
#if defined(RBF_FP_X87_CONTROL)
  if (a.x87_control != b.x87_control) return false;
#endif
  return a.mxcsr == b.mxcsr;
#elif defined(RBF_FP_FPCR)
  return a.fpcr == b.fpcr && a.fpsr == b.fpsr;
#else
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&a.env);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(&b.env);
  for (unsigned k = 0; k < sizeof a.env; ++k) {
    if (p[k] != q[k]) return false;
  }
  return true;
#endif
}

// The IEEE default for this call, from the caller's environment: the
// control fields set, the caller's exception flags kept (they do not change
// results). On MinGW-w64 the x87 precision field is the caller's.
inline Environment default_from(const Environment& caller) {
  Environment e = caller;
#if defined(RBF_FP_MXCSR)
  e.mxcsr = kDefaultMxcsr | (caller.mxcsr & 0x3Fu);
#if defined(RBF_FP_X87_CONTROL)
  e.x87_control = static_cast<uint16_t>((caller.x87_control & ~kX87Rounding) | kX87ExceptionMasks);
#endif
#elif defined(RBF_FP_FPCR)
  e.fpcr = 0;
#else
  std::fesetenv(FE_DFL_ENV);
  std::fegetenv(&e.env);
  std::fesetenv(&caller.env);
#endif
  return e;
}

// Saves the caller's environment and puts the default in force; the caller
// hands the saved one to leave() before anything leaves the call. Where the
// caller's control fields are already the default (as in a session that
// never changed them), nothing is written: the default keeps the caller's
// flags, so it is then the caller's environment itself, and a write costs
// more than the read and the comparison (doc/robustness.md).
inline Environment enter_default() {
  const Environment caller = current();
  const Environment in_default = default_from(caller);
  if (!same(in_default, caller)) set(in_default);
  return caller;
}

// The caller's environment back, exactly: control fields and flags.
inline void leave(const Environment& caller) { set(caller); }

// The environments the tests set before calls: the default with one change.
enum class Mode { flush_to_zero, denormals_are_zero, upward, downward, toward_zero };

// False where this platform has no such mode (aarch64's FZ flushes inputs
// and outputs alike, so it has no separate denormals-are-zero).
inline bool with_mode(Mode mode, Environment* out) {
  Environment e = default_from(current());
#if defined(RBF_FP_MXCSR)
  const uint32_t rounding[] = {0x4000, 0x2000, 0x6000};  // up, down, toward zero
  const uint16_t x87_rounding[] = {0x0800, 0x0400, 0x0C00};
  switch (mode) {
    case Mode::flush_to_zero: e.mxcsr |= kMxcsrFlushToZero; break;
    case Mode::denormals_are_zero: e.mxcsr |= kMxcsrDenormalsAreZero; break;
    default: {
      const int k = static_cast<int>(mode) - static_cast<int>(Mode::upward);
      e.mxcsr |= rounding[k];
#if defined(RBF_FP_X87_CONTROL)
      e.x87_control = static_cast<uint16_t>(e.x87_control | x87_rounding[k]);
#else
      (void)x87_rounding;
#endif
    }
  }
#elif defined(RBF_FP_FPCR)
  constexpr uint64_t kFlushToZero = uint64_t{1} << 24;
  const uint64_t rounding[] = {uint64_t{1} << 22, uint64_t{2} << 22, uint64_t{3} << 22};
  switch (mode) {
    case Mode::flush_to_zero: e.fpcr |= kFlushToZero; break;
    case Mode::denormals_are_zero: return false;
    default: e.fpcr |= rounding[static_cast<int>(mode) - static_cast<int>(Mode::upward)];
  }
#else
  const Environment saved = current();
  const int rounding[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  switch (mode) {
    case Mode::flush_to_zero:
    case Mode::denormals_are_zero: return false;
    default:
      set(e);
      std::fesetround(rounding[static_cast<int>(mode) - static_cast<int>(Mode::upward)]);
      e = current();
      set(saved);
  }
#endif
  *out = e;
  return true;
}

}  // namespace fp
}  // namespace rbf

#endif
