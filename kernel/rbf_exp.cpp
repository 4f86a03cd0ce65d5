// exp correctly rounded to nearest; doc/exp.md has the error analysis that
// every constant in the rounding tests below comes from.
//
// exp(x) = 2^e * 2^(i/64) * 2^(j/4096) * exp(r), x = (64 (64 e + i) + j) ln2/4096 + r,
// |r| <= 2^-13.52. The fast path carries the result as a double-double with a
// relative error below 2^-76.8 and returns when that error cannot change the
// rounding (all but about one argument in a million); otherwise the accurate
// path redoes it as a triple-double with a relative error below 2^-126.5, enough
// for every binary64 argument. Every product and sum is one rounded binary64
// operation; exact products come from Veltkamp splitting, never from fma().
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

uint64_t to_bits(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

double from_bits(uint64_t u) {
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// 2^n for a normal result (-1022 <= n <= 1023).
double power_of_two(int32_t n) {
  return from_bits(static_cast<uint64_t>(n + 1023) << 52);
}

// y * 2^n by the exponent field, for a normal y whose product is normal.
double scale_normal(double y, int32_t n) {
  return from_bits(to_bits(y) + (static_cast<uint64_t>(static_cast<int64_t>(n)) << 52));
}

struct Pair {
  double hi, lo;
};

struct Triple {
  double hi, mid, lo;
};

// hi + lo == a + b exactly (Knuth).
RBF_ALWAYS_INLINE Pair two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// hi + lo == a + b exactly when |a| >= |b| or a == 0 (Dekker).
RBF_ALWAYS_INLINE Pair fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a == hi + lo with hi of 26 significant bits and lo of 26 (Veltkamp); exact
// for |a| < 2^995, far above every value split here.
RBF_ALWAYS_INLINE Pair split(double a) {
  const double c = 0x1.0000002p+27 * a;  // (2^27 + 1) a
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// hi + lo == a * b exactly, with hi = fl(a b) (Dekker), for products far from
// underflow and overflow.
RBF_ALWAYS_INLINE Pair two_prod(double a, double b) {
  const double p = a * b;
  const Pair as = split(a);
  const Pair bs = split(b);
  return {p, (((as.hi * bs.hi - p) + as.hi * bs.lo) + as.lo * bs.hi) + as.lo * bs.lo};
}

// The same value as a + b + c, exactly, with hi = fl(hi + mid).
Triple renormalize(double a, double b, double c) {
  const Pair s = two_sum(b, c);
  const Pair h = two_sum(a, s.hi);
  const Pair m = two_sum(h.lo, s.lo);
  const Pair top = two_sum(h.hi, m.hi);
  return {top.hi, top.lo, m.lo};
}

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

// The double nearest to h + a + b + c, given that the exact value lies within
// eps of that sum, h = fl(h + a) (or a within a gap of it, toward its side),
// |b| and |c| far below |a|'s gap, and h positive. Decides by the sign of the
// distance to the midpoint between h and its neighbour on a's side; false
// when that distance is within eps (the rounding is not decided).
bool round_sum(double h, double a, double b, double c, double eps, double& out) {
  if (a >= 0.0) {
    const double up = from_bits(to_bits(h) + 1);
    const double to_midpoint = (a - (up - h) * 0.5) + b + c;
    if (to_midpoint > eps) {
      out = up;
      return true;
    }
    if (to_midpoint < -eps) {
      out = h;
      return true;
    }
    return false;
  }
  const double down = from_bits(to_bits(h) - 1);
  const double to_midpoint = (a + (h - down) * 0.5) + b + c;
  if (to_midpoint > eps) {
    out = h;
    return true;
  }
  if (to_midpoint < -eps) {
    out = down;
    return true;
  }
  return false;
}

// The subnormal (or smallest normal) result nearest to (hi + mid + lo) 2^e,
// e <= -1022: w = value 2^1074 is below 2^52 and its nearest integer n gives
// the result n 2^-1074 exactly. 2^52 + w puts w's units in the last place.
bool round_subnormal(double hi, double mid, double lo, int32_t e, double relative_eps, double& out) {
  const double scale = power_of_two(e + 1074);  // e + 1074 >= -2 above kZeroArgument
  const Pair w = fast_two_sum(hi * scale, mid * scale);  // the fast path's pair is not normalized
  const double wh = w.hi;
  const Pair top = fast_two_sum(0x1p+52, wh);
  const Triple tail = renormalize(top.lo, w.lo, lo * scale);
  double rounded;
  if (!round_sum(top.hi, tail.hi, tail.mid, tail.lo, wh * relative_eps, rounded)) {
    return false;
  }
  out = (rounded - 0x1p+52) * 0x1p-1074;  // an integer below 2^53 times 2^-1074: exact
  return true;
}

// Relative error bounds of the two paths (doc/exp.md), with room for the
// roundings of the tests themselves.
constexpr double kFastPathEps = 0x1p-74;
constexpr double kAccuratePathEps = 0x1p-121;

// x = k ln2/4096 + r, k = 4096 e + 64 high + low.
struct Reduction {
  double kd;  // k, an integer
  int32_t e;
  uint32_t high, low;
};

// k = nearest integer to x 4096/ln2, |k| < 2^22.1 (for x in the range left
// after the shortcuts).
Reduction reduce(double x) {
  const double kd = (x * kStepsPerUnit + 0x1.8p+52) - 0x1.8p+52;
  const int32_t k = static_cast<int32_t>(kd);
  const uint32_t j = static_cast<uint32_t>(k) & 4095u;
  return {kd, (k - static_cast<int32_t>(j)) / 4096, j >> 6, j & 63u};
}

// The fast path's exp(x) / 2^e as an unnormalized double-double, to 2^-76.8.
Pair fast_value(double x, const Reduction& k) {
  // r = x - k ln2/4096 as rh + rl to 2^-107: x - kd kStep1 and kd kStep2 are exact.
  const double r0 = x - k.kd * kStep1;
  const Pair s = two_sum(r0, -(k.kd * kStep2));
  const Pair r = two_sum(s.hi, s.lo - k.kd * kStepFastTail);

  // exp(r) = eh + el to 2^-78.2: 1 + rh exactly, rl + rh^2 (1/2 + rh/6 + rh^2/24 + rh^3/120) rounded.
  const double poly = 0.5 + r.hi * (kInvFactorial3[0] + r.hi * (kInvFactorial4[0] + r.hi * kInvFactorial5));
  const double quad = (r.hi * r.hi) * poly;
  Pair exp_r = fast_two_sum(1.0, r.hi);
  exp_r.lo = exp_r.lo + (r.lo + quad);

  // 2^(j/4096) = ph + pl, then y = (ph + pl)(eh + el).
  Pair p = two_prod(kExp2High[k.high][0], kExp2Low[k.low][0]);
  p.lo = p.lo + (kExp2High[k.high][0] * kExp2Low[k.low][1] + kExp2High[k.high][1] * kExp2Low[k.low][0]);
  Pair y = two_prod(p.hi, exp_r.hi);
  y.lo = y.lo + (p.hi * exp_r.lo + p.lo * exp_r.hi);
  return y;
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

  return multiply(multiply(table_entry(kExp2High, k.high), table_entry(kExp2Low, k.low)), exp_r);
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
    return scale_normal(result, e);
  }
  return scale_normal(y.hi + (y.mid + y.lo), e);  // not reached, as above
}

// Both paths, or (for the tests) the accurate path alone.
template <bool AccurateOnly>
double exp_nearest(double x) {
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

  const Reduction k = reduce(x);
  if (AccurateOnly) {
    return accurate_exp(x, k);
  }
  const Pair y = fast_value(x, k);
  const int32_t e = k.e;
  if (x <= kSubnormalArgument) {
    double result;
    if (round_subnormal(y.hi, y.lo, 0.0, e, kFastPathEps, result)) {
      return result;
    }
    return accurate_exp(x, k);
  }
  // Any value within eps of yh + yl rounds as both ends of that interval do.
  const double eps = y.hi * kFastPathEps;
  const double below = y.hi + (y.lo - eps);
  const double above = y.hi + (y.lo + eps);
  if (below == above) {
    return scale_normal(below, e);
  }
  return accurate_exp(x, k);
}

}  // namespace

double correctly_rounded_exp(double x) {
  return exp_nearest<false>(x);
}

double correctly_rounded_exp_accurate_path(double x) {
  return exp_nearest<true>(x);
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
