// exp correctly rounded to nearest; doc/exp.md has the error analysis that
// every constant in the rounding tests below comes from.
//
// exp(x) = 2^e * 2^(i/64) * 2^(j/4096) * exp(r), x = (64 (64 e + i) + j) ln2/4096 + r,
// |r| <= 2^-13.52. The fast path carries the result as a double-double with a
// relative error below 2^-76.8 and returns when that error cannot change the
// rounding (all but about one argument in a million); otherwise the accurate
// path redoes it as a triple-double with a relative error below 2^-126.5, enough
// for every binary64 argument. Every product and sum is one rounded binary64
// operation; exact products come from Veltkamp splitting, never from fma()
// (the lanes' own copy of the fast path, rbf_exp_fast.inc, takes them from an
// fmsub where the CPU has one: the same numbers).
#include "rbf_compiler.h"

#include "rbf_exp.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error "the correctly rounded exp needs binary64 evaluation (SSE2 on x86, not the x87 unit)"
#endif

namespace rbf {
namespace {

#include "rbf_exp_constants.inc"

static_assert(kZeroArgument == kCorrectlyRoundedExpZeroArgument,
              "rbf_exp.h and the generated constants disagree on the zero threshold");

// Veltkamp splitting on every CPU: this file's bits may not depend on one.
struct ScalarProducts {
  static constexpr bool kByFma = false;
};

#include "rbf_exp_fast.inc"

// a * b for triple-doubles near 1: relative error below 2^-150.
Triple multiply(const Triple& a, const Triple& b) {
  const Pair p = two_prod(a.hi, b.hi);
  const Pair q = two_prod(a.hi, b.mid);
  const Pair s = two_prod(a.mid, b.hi);
  const double small = (a.hi * b.lo + a.lo * b.hi) + a.mid * b.mid;
  const Pair t = two_sum(q.hi, s.hi);
  const Pair m = two_sum(p.lo, t.hi);
  const double low = (((t.lo + m.lo) + (q.lo + s.lo)) + small);
  return renormalize(p.hi, m.hi, low);
}

Triple table_entry(const double (&table)[64][3], uint32_t i) {
  return {table[i][0], table[i][1], table[i][2]};
}

// The accurate path's exp(x) / 2^e as a triple-double, to 2^-126.5: the same
// reduction with ln2/4096 to 2^-169, exp(r) by its Taylor polynomial to r^8,
// the table values to 2^-161.
Triple accurate_value(double x, const Reduction& k) {
  const double kd = k.kd;
  // r = x - kd ln2/4096 to 2^-144: every product below is exact but the last.
  const double r0 = x - kd * kStep1;
  const Pair s = two_sum(r0, -(kd * kStep2));
  const Pair u = two_sum(s.lo, -(kd * kStep3));
  const double w = u.lo - kd * kStep4;
  const Triple r = renormalize(s.hi, u.hi, w);

  // exp(r) = 1 + r + r^2 q(r), q = 1/2 + r/3! + ... + r^6/8!.
  const double tail = kInvFactorial5 + r.hi * (kInvFactorial6 + r.hi * (kInvFactorial7 + r.hi * kInvFactorial8));
  Pair a = two_prod(r.hi, tail);
  a.lo = a.lo + r.mid * tail;
  Pair q4 = two_sum(kInvFactorial4[0], a.hi);
  q4.lo = q4.lo + (kInvFactorial4[1] + a.lo);
  Pair b = two_prod(r.hi, q4.hi);
  b.lo = b.lo + (r.hi * q4.lo + r.mid * q4.hi);
  Pair q3 = two_sum(kInvFactorial3[0], b.hi);
  q3.lo = q3.lo + (kInvFactorial3[1] + b.lo);
  Pair c = two_prod(r.hi, q3.hi);
  c.lo = c.lo + (r.hi * q3.lo + r.mid * q3.hi);
  Pair q = fast_two_sum(0.5, c.hi);
  q.lo = q.lo + c.lo;
  Pair r2 = two_prod(r.hi, r.hi);
  r2.lo = r2.lo + 2.0 * (r.hi * r.mid);
  Pair quad = two_prod(r2.hi, q.hi);
  quad.lo = quad.lo + (r2.hi * q.lo + r2.lo * q.hi);
  const Pair one = fast_two_sum(1.0, r.hi);
  const Pair t = two_sum(one.lo, quad.hi);
  const Pair v = two_sum(t.hi, r.mid);
  const double rest = ((t.lo + v.lo) + quad.lo) + r.lo;
  const Triple exp_r = renormalize(one.hi, v.hi, rest);

  return multiply(multiply(table_entry(kExp2High, k.j >> 6), table_entry(kExp2Low, k.j & 63u)), exp_r);
}

double accurate_exp(double x, const Reduction& k) {
  const Triple y = accurate_value(x, k);
  const int32_t e = k.e;
  double result;
  if (x <= kSubnormalArgument) {
    if (round_subnormal(y.hi, y.mid, y.lo, e, kAccuratePathEps, result)) {
      return result;
    }
    // Not reached for any binary64 argument (doc/exp.md): the nearest guess.
    return (y.hi * power_of_two(e + 1074)) * 0x1p-1074;
  }
  if (round_sum(y.hi, y.mid, y.lo, 0.0, y.hi * kAccuratePathEps, result)) {
    return scale_normal(result, k.exponent_bits);
  }
  return scale_normal(y.hi + (y.mid + y.lo), k.exponent_bits);  // not reached, as above
}

// The accurate path alone after the shortcuts (for the tests, and for the
// fast path where its rounding test fails).
double accurate_only(double x);

// The shortcuts, then the arguments in_fast_range leaves: subnormal results
// (the fast path's value rounded once at 2^-1074, else the accurate path's)
// and the normal results above 708.4. Kept out of line, so that the common
// range's code stays short.
template <bool AccurateOnly>
RBF_NOINLINE double exp_outside_fast_range(double x) {
  if (!(x > kZeroArgument)) {
    return x != x ? x + x : 0.0;  // NaN stays NaN; -inf and every x whose exp rounds to +0
  }
  if (x > kOverflowArgument) {
    return std::numeric_limits<double>::infinity();
  }
  // Tiny |x|: 1 + x < exp(x) < 1 + x + x^2 puts exp(x) strictly between the
  // midpoints around 1 for -2^-54 < x < 2^-53, and above 1 - 2^-54 at -2^-54;
  // for -2^-53 <= x < -2^-54 it lies in (1 - 2^-53, 1 - 2^-54).
  if (x >= -0x1p-54 && x < 0x1p-53) {
    return 1.0;
  }
  if (x >= -0x1p-53 && x < -0x1p-54) {
    return 0x1.fffffffffffffp-1;
  }
  if (AccurateOnly) {
    return accurate_exp(x, reduce(x));
  }
  if (x <= kSubnormalArgument) {
    double result;
    if (subnormal_by_fast_path(x, result)) {
      return result;
    }
    return accurate_exp(x, reduce(x));
  }
  return exp_in_fast_range<accurate_only>(x);
}

double accurate_only(double x) {
  return exp_outside_fast_range<true>(x);
}

}  // namespace

double correctly_rounded_exp(double x) {
  if (in_fast_range(x)) {
    return exp_in_fast_range<accurate_only>(x);
  }
  return exp_outside_fast_range<false>(x);
}

double correctly_rounded_exp_accurate_path(double x) {
  return accurate_only(x);
}

ExpParts correctly_rounded_exp_parts(double x, bool accurate) {
  const Reduction k = reduce(x);
  if (accurate) {
    const Triple y = accurate_value(x, k);
    return {y.hi, y.mid, y.lo, k.e};
  }
  const Pair y = fast_value(x, k);
  return {y.hi, y.lo, 0.0, k.e};
}

}  // namespace rbf
