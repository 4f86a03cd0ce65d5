// exp(x) correctly rounded to binary64 by MPFR, subnormal results included:
// the reference of the exp tests. Not thread-safe before the first call of
// mpfr_exp_init() (it sets MPFR's exponent range for binary64).
#ifndef RBF_TESTS_MPFR_EXP_H
#define RBF_TESTS_MPFR_EXP_H

#include <mpfr.h>

#include <cstdint>
#include <cstring>

namespace rbf_test {

// binary64's exponent range: MPFR numbers in [2^-1074, 2^1024), with
// mpfr_subnormalize rounding below 2^-1022 once, at 2^-1074.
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

inline uint64_t bits_of(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

inline double from_bits(uint64_t u) {
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

}  // namespace rbf_test

#endif
