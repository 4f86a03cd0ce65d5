// What differs between compilers, in one place. Included first by every file
// that does kernel arithmetic, so that what it switches applies to all of
// that file's code.
//
// 1. Every product and sum rounds on its own. Build flags say so too, but a
//    build by hand (a user's own mex line, Apple clang's default
//    -ffp-contract=on, MSVC with /arch:AVX2) may let the compiler fuse
//    s + t*t into one FMA, which changes the bits without a word; these
//    pragmas forbid it for the rest of the file. (clang's -ffp-contract=fast
//    alone ignores them; no pragma can help there.) A mode that reassociates
//    or approximates is refused outright.
// 2. The few non-standard helpers the block loops use, with a standard C++
//    fallback for any other compiler.
#ifndef RBF_COMPILER_H
#define RBF_COMPILER_H

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || \
    defined(__NO_SIGNED_ZEROS__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__) ||   \
    defined(_M_FP_FAST)
#error "exact IEEE results need a build without -ffast-math, -Ofast, -fassociative-math, \
-freciprocal-math, -fno-signed-zeros, -ffinite-math-only or /fp:fast"
#endif

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

#if defined(__GNUC__)
#define RBF_ALWAYS_INLINE __attribute__((always_inline)) inline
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
#define RBF_UNROLL(count)
#else
#define RBF_ALWAYS_INLINE inline
#define RBF_UNROLL(count)
#endif

namespace rbf {

// The index of the lowest set bit of a nonzero mask.
RBF_ALWAYS_INLINE int lowest_set_bit(unsigned mask) {
#if defined(__GNUC__)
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
#if defined(__GNUC__)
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
