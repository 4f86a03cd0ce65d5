// exp(x) correctly rounded to binary64 by MPFR, subnormal results included:
// the reference of the exp tests.
#ifndef RBF_TESTS_MPFR_EXP_H
#define RBF_TESTS_MPFR_EXP_H

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "exp_cases.h"

namespace rbf_test {

// binary64's exponent range: MPFR numbers in [2^-1074, 2^1024), with
// mpfr_subnormalize rounding below 2^-1022 once, at 2^-1074. Per thread:
// each thread that calls mpfr_exp_double calls this first.
inline void mpfr_exp_init() {
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
}

inline double mpfr_exp_double(double x) {
  mpfr_t v;
  mpfr_init2(v, 53);
  mpfr_set_d(v, x, MPFR_RNDN);
  int inexact = mpfr_exp(v, v, MPFR_RNDN);
  inexact = mpfr_subnormalize(v, inexact, MPFR_RNDN);
  (void)inexact;
  const double y = mpfr_get_d(v, MPFR_RNDN);
  mpfr_clear(v);
  return y;
}

// How close exp(x) comes to a rounding boundary: -log2 of its distance to the
// nearest midpoint between doubles, in units of the result's ulp (normal
// results only). 60 means within 2^-60 ulp: a hard case.
inline double exp_hardness(double x) {
  mpfr_t v, m;
  mpfr_inits2(400, v, m, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(v, x, MPFR_RNDN);
  mpfr_exp(v, v, MPFR_RNDN);
  const long e = mpfr_get_exp(v);  // v in [2^(e-1), 2^e): ulp 2^(e-53)
  // distance of v 2^(53-e) + 1/2 to the nearest integer
  mpfr_mul_2si(m, v, 53 - e, MPFR_RNDN);
  mpfr_add_d(m, m, 0.5, MPFR_RNDN);
  mpfr_t n;
  mpfr_init2(n, 400);
  mpfr_rint(n, m, MPFR_RNDN);
  mpfr_sub(m, m, n, MPFR_RNDN);
  mpfr_abs(m, m, MPFR_RNDN);
  double result = 400.0;
  if (!mpfr_zero_p(m)) {
    long exponent;
    const double mantissa = mpfr_get_d_2exp(&exponent, m, MPFR_RNDN);
    result = -(static_cast<double>(exponent) + std::log2(mantissa));
  }
  mpfr_clears(v, m, n, static_cast<mpfr_ptr>(nullptr));
  return result;
}

// The error of (hi + mid + lo) 2^e as exp(x) in MPFR's widest exponent range
// (the caller's restored at the end): `error` holds the difference from
// exp(x), `exact` exp(x), both to 400 bits.
class ErrorOfParts {
 public:
  ErrorOfParts(double x, double hi, double mid, double lo, int e)
      : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_inits2(400, exact, error, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(exact, x, MPFR_RNDN);
    mpfr_exp(exact, exact, MPFR_RNDN);
    mpfr_set_d(error, hi, MPFR_RNDN);
    mpfr_add_d(error, error, mid, MPFR_RNDN);  // exact at 400 bits
    mpfr_add_d(error, error, lo, MPFR_RNDN);
    mpfr_mul_2si(error, error, e, MPFR_RNDN);
    mpfr_sub(error, error, exact, MPFR_RNDN);
  }
  ~ErrorOfParts() {
    mpfr_clears(exact, error, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  ErrorOfParts(const ErrorOfParts&) = delete;
  ErrorOfParts& operator=(const ErrorOfParts&) = delete;
  mpfr_t exact, error;

 private:
  mpfr_exp_t emin_, emax_;
};

// log2 of the relative error of (hi + mid + lo) 2^e as exp(x); -1000 when
// exact.
inline double log2_relative_error(double x, double hi, double mid, double lo, int e) {
  ErrorOfParts p(x, hi, mid, lo, e);
  mpfr_div(p.error, p.error, p.exact, MPFR_RNDN);
  if (mpfr_zero_p(p.error)) return -1000.0;
  long exponent;
  const double mantissa = mpfr_get_d_2exp(&exponent, p.error, MPFR_RNDN);
  return static_cast<double>(exponent) + std::log2(std::fabs(mantissa));
}

// |(hi + lo) 2^e - exp(x)| / (unit 2^e), rounded up.
inline double error_in_units(double x, double hi, double lo, double unit, int e) {
  ErrorOfParts p(x, hi, lo, 0.0, e);
  mpfr_abs(p.error, p.error, MPFR_RNDN);
  mpfr_div_d(p.error, p.error, unit, MPFR_RNDN);
  mpfr_div_2si(p.error, p.error, e, MPFR_RNDN);
  return mpfr_get_d(p.error, MPFR_RNDU);
}

// The double nearest to log(y + ulp(y)/2): an argument whose exp lies within
// about |x| 2^-53 relative of the midpoint above y (for normal y > 0).
inline double log_of_midpoint_above(double y) {
  const double gap = std::nextafter(y, HUGE_VAL) - y;  // exact, subnormal y included
  mpfr_t v;
  mpfr_init2(v, 200);
  mpfr_set_d(v, gap, MPFR_RNDN);
  mpfr_div_2ui(v, v, 1, MPFR_RNDN);
  mpfr_add_d(v, v, y, MPFR_RNDN);  // exact at 200 bits
  mpfr_log(v, v, MPFR_RNDN);
  const double x = mpfr_get_d(v, MPFR_RNDN);
  mpfr_clear(v);
  return x;
}

// Arguments whose exp lies close to a midpoint between doubles: x nearest to
// log of the midpoint above y, and its two neighbours, for y drawn a quarter
// each from just above and just below 1 (the tiny-|x| family, within about
// 2^-53 |x| relative of the midpoint), from the normal results and from the
// subnormal ones.
inline std::vector<double> near_midpoint_arguments(uint64_t count, uint64_t seed) {
  std::mt19937_64 g(seed);
  std::vector<double> out;
  out.reserve(count + 2);
  while (out.size() < count) {
    double y;
    switch (g() % 4) {
      case 0: y = 1.0 + std::ldexp(static_cast<double>(g() % (uint64_t{1} << 24)), -52); break;
      case 1: y = 1.0 - std::ldexp(static_cast<double>(1 + g() % (uint64_t{1} << 24)), -53); break;
      case 2: y = from_bits((g() & 0x000fffffffffffffu) | ((1 + g() % 2045) << 52)); break;
      default: y = from_bits(1 + (g() & 0x000ffffffffffffeu)); break;  // below the largest subnormal
    }
    const double x = log_of_midpoint_above(y);
    out.push_back(std::nextafter(x, -HUGE_VAL));
    out.push_back(x);
    out.push_back(std::nextafter(x, HUGE_VAL));
  }
  out.resize(count);
  return out;
}

}  // namespace rbf_test

#endif
