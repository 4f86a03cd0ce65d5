// What differs between compilers, in one place. Included first by every file
// that does kernel arithmetic, so that what it switches applies to all of
// that file's code.
//
// 1. Every product, sum and division rounds on its own, in the written order.
//    Build flags say so too, but a build by hand (a user's own mex line,
//    Apple clang's default -ffp-contract=on, MSVC with /arch:AVX2) may add
//    flags that change the bits without a word:
//    - fusing s + t*t into one FMA: the contraction pragmas below forbid it,
//      except under clang's -ffp-contract=fast, whose back end fuses whatever
//      the pragmas say; there each product that is added passes through
//      RBF_ROUNDED, which the back end cannot see through.
//    - reassociating, reciprocals, ignoring the sign of zero (clang's
//      -funsafe-math-optimizations, -fassociative-math, -freciprocal-math,
//      -fno-signed-zeros, which clang 14 announces with no macro): clang's
//      float_control(precise) restores IEEE semantics for the whole file on
//      x86; elsewhere reassociate(off) and RBF_OWN_DIVISOR do.
//    - modes that the pragmas cannot undo, or that also switch the CPU to
//      flush subnormals to zero when they reach the link, are refused by
//      their macros (see the #error).
//    doc/exactness.md lists what each flag gives with GCC and clang.
// 2. The few non-standard helpers the block loops use, with a standard C++
//    fallback for any other compiler.
#ifndef RBF_COMPILER_H
#define RBF_COMPILER_H

// -ffast-math and -Ofast also make the linker add crtfastmath.o, which sets
// flush-to-zero for the whole process on load; finite-math-only lets the
// compiler assume away the NaN and infinite operands that results must
// carry. GCC announces its value-changing modes each by a macro; it refuses
// them here rather than undoing them with optimize pragmas, which GCC's own
// manual calls unfit for production code.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__) || \
    defined(_M_FP_FAST)
#error "exact IEEE results need a build without -ffast-math, -Ofast, -ffinite-math-only \
or /fp:fast: they let the compiler assume away NaN and infinity, and -ffast-math and -Ofast \
at the link make the process flush subnormals to zero"
#endif
#if defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || defined(__NO_SIGNED_ZEROS__)
#error "exact IEEE results need a build without -funsafe-math-optimizations, -fassociative-math, \
-freciprocal-math or -fno-signed-zeros: they reorder sums, replace divisions by reciprocals \
and drop the sign of zero"
#endif

#if defined(__clang__)
#if defined(__x86_64__) || defined(__i386__)  // clang 14 ignores it elsewhere, with a warning
#pragma float_control(precise, on)
#endif
#pragma clang fp reassociate(off)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
// -fassociative-math alone is dropped by GCC (it needs -fno-signed-zeros and
// -fno-trapping-math), but an optimize pragma brings it back unless it says
// otherwise.
#pragma GCC optimize("fp-contract=off", "no-associative-math")
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

// RBF_ROUNDED(v): v is rounded here, as it stands. An empty asm that claims
// to change v in its register, which clang cannot look through and which
// costs no instruction. Two uses, both for clang only (GCC keeps to its
// pragmas, so there it is nothing):
// - on each product that is added: under -ffp-contract=fast clang's back end
//   fuses a multiply into an add whatever the pragmas say;
// - on each quotient before it is negated: clang 14 gives a unary minus the
//   command line's flags (float_control does not reach it), and folding the
//   negation into the divisions would carry, say, -freciprocal-math into them.
// Apply it inside the function that has the instruction set of v (the AVX2
// lanes' target attribute).
//
// RBF_OWN_DIVISOR(v): v, a divisor, is a value of this division's own.
// clang 14 ignores float_control except on x86 (a warning says so), so
// elsewhere -freciprocal-math reaches the divisions, and clang would then
// divide once by a divisor that several divisions or loop passes share and
// multiply by the reciprocal. A volatile asm (never merged or hoisted out of
// a loop) on each division's copy of the divisor leaves nothing to share.
#if defined(__clang__) && (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
#define RBF_ROUNDED(v) __asm__("" : "+x"(v))
#define RBF_OWN_DIVISOR(v) static_cast<void>(0)
#elif defined(__clang__) && defined(__aarch64__)
#define RBF_ROUNDED(v) __asm__("" : "+w"(v))
#define RBF_OWN_DIVISOR(v) __asm__ volatile("" : "+w"(v))
#elif defined(__clang__)  // through memory: any target
#define RBF_ROUNDED(v) __asm__("" : "+m"(v))
#define RBF_OWN_DIVISOR(v) __asm__ volatile("" : "+m"(v))
#else
#define RBF_ROUNDED(v) static_cast<void>(0)
#define RBF_OWN_DIVISOR(v) static_cast<void>(0)
#endif

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

// RBF_VECTOR_TYPE(double, n): the compiler's generic vector of n doubles
// (GCC and clang, clang-cl too), on which +, -, *, / and unary - act lane by
// lane and subscripts reach a lane; the portable lanes use it where it is
// defined and an array of doubles elsewhere (MSVC). RBF_PORTABLE_ARRAY_LANES
// asks for the arrays anyway, for the tests of the portable-only build.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(RBF_PORTABLE_ARRAY_LANES)
#define RBF_VECTOR_TYPE(type, lanes) type __attribute__((vector_size((lanes) * sizeof(type))))
#endif

#if defined(__GNUC__)
#define RBF_ALWAYS_INLINE __attribute__((always_inline)) inline
#define RBF_NOINLINE __attribute__((noinline))
#define RBF_PRAGMA(text) _Pragma(#text)
#define RBF_UNROLL(count) RBF_PRAGMA(GCC unroll count)
// The functions between these two are compiled for an instruction set beyond
// the build's baseline (e.g. "avx2"), whatever flags the build passes.
#if defined(__clang__)
#define RBF_TARGET_BEGIN(isa) \
  RBF_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define RBF_TARGET_END RBF_PRAGMA(clang attribute pop)
#else
#define RBF_TARGET_BEGIN(isa) RBF_PRAGMA(GCC push_options) RBF_PRAGMA(GCC target(isa))
#define RBF_TARGET_END RBF_PRAGMA(GCC pop_options)
#endif
#elif defined(_MSC_VER)
#define RBF_ALWAYS_INLINE __forceinline
#define RBF_NOINLINE __declspec(noinline)
#define RBF_UNROLL(count)
#else
#define RBF_ALWAYS_INLINE inline
#define RBF_NOINLINE
#define RBF_UNROLL(count)
#endif

// The compiler and its version, as text (rbf_build_facts.h).
#define RBF_STRINGIFY_(x) #x
#define RBF_STRINGIFY(x) RBF_STRINGIFY_(x)
#if defined(__clang__)
#define RBF_COMPILER_NAME "clang " __clang_version__
#elif defined(__MINGW64__) && defined(__GNUC__)
#define RBF_COMPILER_NAME "GCC " __VERSION__ " (MinGW-w64)"
#elif defined(__GNUC__)
#define RBF_COMPILER_NAME "GCC " __VERSION__
#elif defined(_MSC_VER)
#define RBF_COMPILER_NAME "Microsoft C++ " RBF_STRINGIFY(_MSC_FULL_VER)
#else
#define RBF_COMPILER_NAME "an unknown C++ compiler"
#endif

namespace rbf {

// The index of the lowest set bit of a nonzero mask.
// clang-cl (clang with MSVC's front end) defines _MSC_VER but not __GNUC__;
// it has clang's builtins, and MSVC's intrinsics only through <intrin.h>.
RBF_ALWAYS_INLINE int lowest_set_bit(unsigned mask) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_ctz(mask);
#elif defined(_MSC_VER)
  unsigned long index;
  _BitScanForward(&index, mask);
  return static_cast<int>(index);
#else
  int index = 0;
  while ((mask & 1u) == 0) {
    mask >>= 1;
    ++index;
  }
  return index;
#endif
}

// Asks for the cache line holding p ahead of its use; a hint only, so where
// the compiler offers no way to ask, it does nothing.
RBF_ALWAYS_INLINE void prefetch(const double* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
  _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
#elif defined(_MSC_VER) && defined(_M_ARM64)
  __prefetch(p);
#else
  (void)p;
#endif
}

}  // namespace rbf

#endif
