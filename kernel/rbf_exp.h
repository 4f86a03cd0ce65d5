// exp correctly rounded to nearest, of our own: the same bits for every
// argument on every compiler, CPU and operating system, whatever libm the
// platform has. Pure binary64 arithmetic in a fixed order (no FMA, no state,
// no allocation; read-only tables). Its error analysis is doc/exp.md.
#ifndef RBF_EXP_H
#define RBF_EXP_H

namespace rbf {

// exp(x) rounded to nearest (ties cannot occur but at x = 0). NaN gives NaN,
// exp(+inf) = +inf, exp(-inf) = +0, and no floating-point flag is promised.
double correctly_rounded_exp(double x);

// The same function through its accurate path alone, which the fast path
// leaves about one argument in a million: for the tests, to reach it with
// every argument they have.
double correctly_rounded_exp_accurate_path(double x);

// For the tests of the error bounds: a path's unrounded value, exp(x) =
// (hi + mid + lo) 2^e within 2^-76.8 relative (fast) or 2^-126.5 (accurate),
// for x above the zero threshold, at most the overflow one and not in
// [-2^-53, 2^-53) (those are handled before either path).
struct ExpParts {
  double hi, mid, lo;
  int e;
};
ExpParts correctly_rounded_exp_parts(double x, bool accurate);

// The largest argument whose correctly rounded exp is +0: exp(x) <= 2^-1075
// exactly when x <= -1075 ln2, and this is the double below -1075 ln2.
// Checked against the generated constants and against MPFR in the tests.
constexpr double kCorrectlyRoundedExpZeroArgument = -0x1.74910d52d3052p+9;

}  // namespace rbf

#endif
