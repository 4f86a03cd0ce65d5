// Writes kernel/rbf_exp_constants.inc: every constant of the correctly
// rounded exp, each rounded from a 400-bit MPFR value. A ctest entry runs it
// and compares its output with the committed file.
//   exp_constants_gen > kernel/rbf_exp_constants.inc
#include <mpfr.h>

#include <cstdio>

namespace {

constexpr mpfr_prec_t kPrec = 400;

void print_double(const char* name, double v, const char* comment) {
  std::printf("constexpr double %s = %a;  // %s\n", name, v, comment);
}

// v rounded to bits significant bits (to nearest), as a double.
double round_to_bits(const mpfr_t v, int bits) {
  mpfr_t t;
  mpfr_init2(t, bits);
  mpfr_set(t, v, MPFR_RNDN);
  const double d = mpfr_get_d(t, MPFR_RNDN);
  mpfr_clear(t);
  return d;
}

// v as three non-overlapping doubles, each the rounded remainder of the last.
void split3(const mpfr_t v, double out[3]) {
  mpfr_t rest;
  mpfr_init2(rest, kPrec);
  mpfr_set(rest, v, MPFR_RNDN);
  for (int i = 0; i < 3; ++i) {
    out[i] = mpfr_get_d(rest, MPFR_RNDN);
    mpfr_sub_d(rest, rest, out[i], MPFR_RNDN);
  }
  mpfr_clear(rest);
}

void print_table(const char* name, int shift, const char* comment) {
  std::printf("\n// %s\nconstexpr double %s[64][3] = {\n", comment, name);
  mpfr_t v;
  mpfr_init2(v, kPrec);
  for (int i = 0; i < 64; ++i) {
    mpfr_set_si(v, i, MPFR_RNDN);
    mpfr_div_2si(v, v, shift, MPFR_RNDN);
    mpfr_exp2(v, v, MPFR_RNDN);
    double parts[3];
    split3(v, parts);
    std::printf("    {%a, %a, %a},\n", parts[0], parts[1], parts[2]);
  }
  std::printf("};\n");
  mpfr_clear(v);
}

// 2^(j/256) for j = 0..255 as double-doubles, one row each (the lanes load
// a row's two doubles at once).
void print_fine_table() {
  std::printf("\n// 2^(j/256) for j = 0..255: the nearest double and the rest, rounded\n"
              "constexpr double kExp2Fine[256][2] = {\n");
  mpfr_t v;
  mpfr_init2(v, kPrec);
  for (int j = 0; j < 256; ++j) {
    mpfr_set_si(v, j, MPFR_RNDN);
    mpfr_div_2si(v, v, 8, MPFR_RNDN);
    mpfr_exp2(v, v, MPFR_RNDN);
    double parts[3];
    split3(v, parts);
    std::printf("    {%a, %a},\n", parts[0], parts[1]);
  }
  std::printf("};\n");
  mpfr_clear(v);
}

// 2^(j/1024) = T0 (1 + R) for j = 0..1023, the quick path's tables: T0 the
// nearest double, R = (2^(j/1024) - T0)/T0 rounded to a float (|R| <= 2^-53
// needs no more: 12 KiB where doubles would take 16, which measured slower
// where the table is cold).
void print_quick_tables() {
  double t0[1024];
  float ratio[1024];
  mpfr_t v, rest;
  mpfr_inits2(kPrec, v, rest, static_cast<mpfr_ptr>(nullptr));
  for (int j = 0; j < 1024; ++j) {
    mpfr_set_si(v, j, MPFR_RNDN);
    mpfr_div_2si(v, v, 10, MPFR_RNDN);
    mpfr_exp2(v, v, MPFR_RNDN);
    t0[j] = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(rest, v, t0[j], MPFR_RNDN);
    mpfr_div_d(rest, rest, t0[j], MPFR_RNDN);
    ratio[j] = mpfr_get_flt(rest, MPFR_RNDN);
  }
  mpfr_clears(v, rest, static_cast<mpfr_ptr>(nullptr));
  std::printf("\n// 2^(j/1024) = T0 (1 + R) for j = 0..1023: T0, the nearest double\n"
              "constexpr double kExp2Quick[1024] = {\n");
  for (double t : t0) std::printf("    %a,\n", t);
  std::printf("};\n// and R, rounded to a float\nconstexpr float kExp2QuickRatio[1024] = {\n");
  for (float r : ratio) std::printf("    %af,\n", static_cast<double>(r));
  std::printf("};\n");
}

// A path's polynomial, exp(r) - 1 - r ~ r^2 P(r) with P(r) = c2 + c3 r + ...
// (count coefficients): doubles found by tests/exp/fused_poly_remez.py, and
// a bound of e(r) = exp(r) - 1 - r - r^2 P(r) over |r| <= h = ln2/2^(shift+1)
// (1 + 2^-30), which holds every |rh|: the largest |e| on a grid of 2^16
// steps, plus half a step times a bound of |e'| by its coefficients.
void print_polynomial(const char* name, const double* c, int count, int shift, const char* comment) {
  mpfr_t h, r, e, p, largest, slope, t;
  mpfr_inits2(kPrec, h, r, e, p, largest, slope, t, static_cast<mpfr_ptr>(nullptr));
  mpfr_const_log2(h, MPFR_RNDU);
  mpfr_div_2ui(h, h, shift + 1, MPFR_RNDU);
  mpfr_set_ui(t, 1, MPFR_RNDN);
  mpfr_div_2ui(t, t, 30, MPFR_RNDN);
  mpfr_add_ui(t, t, 1, MPFR_RNDN);
  mpfr_mul(h, h, t, MPFR_RNDU);
  constexpr int kSteps = 1 << 16;
  mpfr_set_zero(largest, 1);
  for (int i = 0; i <= kSteps; ++i) {
    mpfr_mul_si(r, h, 2 * i - kSteps, MPFR_RNDN);
    mpfr_div_2ui(r, r, 16, MPFR_RNDN);  // -h + 2 h i / 2^16
    mpfr_set_d(p, c[count - 1], MPFR_RNDN);
    for (int k = count - 2; k >= 0; --k) {
      mpfr_mul(p, p, r, MPFR_RNDN);
      mpfr_add_d(p, p, c[k], MPFR_RNDN);
    }
    mpfr_mul(p, p, r, MPFR_RNDN);
    mpfr_mul(p, p, r, MPFR_RNDN);
    mpfr_add(p, p, r, MPFR_RNDN);
    mpfr_add_ui(p, p, 1, MPFR_RNDN);
    mpfr_exp(e, r, MPFR_RNDN);
    mpfr_sub(e, e, p, MPFR_RNDN);
    mpfr_abs(e, e, MPFR_RNDN);
    if (mpfr_cmp(e, largest) > 0) mpfr_set(largest, e, MPFR_RNDN);
  }
  // e'(r) = sum over k = 1..count of (1/k! - (k+1) c(k+1)) r^k, plus the
  // series' terms r^k/k! for k > count, at most exp(h) - (1 + h + ... +
  // h^count/count!).
  mpfr_exp(slope, h, MPFR_RNDU);
  mpfr_set_ui(p, 1, MPFR_RNDN);  // h^k / k!, exact to the precision
  mpfr_sub(slope, slope, p, MPFR_RNDU);
  for (int k = 1; k <= count; ++k) {
    mpfr_mul(p, p, h, MPFR_RNDN);
    mpfr_div_ui(p, p, k, MPFR_RNDN);
    mpfr_sub(slope, slope, p, MPFR_RNDU);
    mpfr_pow_ui(t, h, k, MPFR_RNDN);
    mpfr_mul_d(t, t, (k + 1) * c[k - 1], MPFR_RNDN);  // (k+1) c(k+1) is exact
    mpfr_sub(t, p, t, MPFR_RNDN);
    mpfr_abs(t, t, MPFR_RNDN);
    mpfr_add(slope, slope, t, MPFR_RNDU);
  }
  mpfr_mul(slope, slope, h, MPFR_RNDU);
  mpfr_div_2ui(slope, slope, 16, MPFR_RNDU);  // half a step, h / 2^16
  mpfr_add(largest, largest, slope, MPFR_RNDU);
  mpfr_log2(largest, largest, MPFR_RNDU);
  mpfr_log2(h, h, MPFR_RNDU);
  std::printf("\nconstexpr double %s[%d] = {", name, count);
  for (int k = 0; k < count; ++k) std::printf("%s%a", k == 0 ? "" : ", ", c[k]);
  std::printf("};  // c2..c%d (%s)\n// |exp(r) - 1 - r - r^2 (c2 + c3 r", count + 1, comment);
  for (int k = 2; k < count; ++k) std::printf(" + c%d r^%d", k + 2, k);
  std::printf(")| < 2^%.2f for |r| <= 2^%.3f\n", mpfr_get_d(largest, MPFR_RNDU) + 0.005,
              mpfr_get_d(h, MPFR_RNDU) + 0.0005);
  mpfr_clears(h, r, e, p, largest, slope, t, static_cast<mpfr_ptr>(nullptr));
}

// A reduction step ln2/2^shift to bits bits (k * it is exact for |k| <
// 2^(53 - bits)), the rounded remainder, and the bound of what is left.
void print_step(const char* prefix, int shift, int bits, const char* comment) {
  mpfr_t step, rest, t;
  mpfr_inits2(kPrec, step, rest, t, static_cast<mpfr_ptr>(nullptr));
  mpfr_const_log2(step, MPFR_RNDN);
  mpfr_div_2ui(step, step, shift, MPFR_RNDN);
  const double head = round_to_bits(step, bits);
  mpfr_sub_d(rest, step, head, MPFR_RNDN);
  const double tail = mpfr_get_d(rest, MPFR_RNDN);
  mpfr_sub_d(rest, rest, tail, MPFR_RNDN);
  mpfr_ui_div(t, 1, step, MPFR_RNDN);
  const int steps = 1 << shift;
  char name[64], what[128];
  std::printf("\n");
  std::snprintf(name, sizeof name, "k%sStepsPerUnit", prefix);
  std::snprintf(what, sizeof what, "%d/ln2 (%s)", steps, comment);
  print_double(name, mpfr_get_d(t, MPFR_RNDN), what);
  std::snprintf(name, sizeof name, "k%sStep", prefix);
  std::snprintf(what, sizeof what, "ln2/%d, first %d bits", steps, bits);
  print_double(name, head, what);
  std::snprintf(name, sizeof name, "k%sStepTail", prefix);
  std::snprintf(what, sizeof what, "ln2/%d - k%sStep, rounded", steps, prefix);
  print_double(name, tail, what);
  mpfr_abs(rest, rest, MPFR_RNDN);
  mpfr_log2(rest, rest, MPFR_RNDU);
  std::printf("// |ln2/%d - k%sStep - k%sStepTail| < 2^%.2f\n", steps, prefix, prefix,
              mpfr_get_d(rest, MPFR_RNDU) + 0.005);
  mpfr_clears(step, rest, t, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace

int main() {
  mpfr_t step, rest, t;
  mpfr_inits2(kPrec, step, rest, t, static_cast<mpfr_ptr>(nullptr));
  std::printf("// Generated by tests/exp/exp_constants_gen.cpp from 400-bit MPFR values; do not edit.\n");
  std::printf("// Included by rbf_exp.cpp and rbf_exp_lanes.inc only.\n\n");

  // The reduction step ln2/4096 in pieces: three of 30 bits (k * piece is
  // exact for |k| < 2^23) and the rounded remainder.
  mpfr_const_log2(step, MPFR_RNDN);
  mpfr_div_2ui(step, step, 12, MPFR_RNDN);
  mpfr_set(rest, step, MPFR_RNDN);
  double piece[4];
  for (int i = 0; i < 3; ++i) {
    piece[i] = round_to_bits(rest, 30);
    mpfr_sub_d(rest, rest, piece[i], MPFR_RNDN);
  }
  piece[3] = mpfr_get_d(rest, MPFR_RNDN);
  mpfr_set(t, step, MPFR_RNDN);
  mpfr_sub_d(t, t, piece[0], MPFR_RNDN);
  mpfr_sub_d(t, t, piece[1], MPFR_RNDN);
  const double fast_tail = mpfr_get_d(t, MPFR_RNDN);
  mpfr_ui_div(t, 1, step, MPFR_RNDN);
  print_double("kStepsPerUnit", mpfr_get_d(t, MPFR_RNDN), "4096/ln2");
  print_double("kStep1", piece[0], "ln2/4096, first 30 bits");
  print_double("kStep2", piece[1], "next 30 bits");
  print_double("kStep3", piece[2], "next 30 bits");
  print_double("kStep4", piece[3], "the rest, rounded");
  print_double("kStepFastTail", fast_tail, "ln2/4096 - kStep1 - kStep2, rounded");

  // The fused fast path's reduction step ln2/256 (|k| < 2^18.1), the quick
  // path's ln2/1024 (|k| < 2^20 where it runs).
  print_step("Fused", 8, 34, "the fused fast path");
  print_step("Quick", 10, 33, "the quick path");

  // Taylor coefficients 1/n!: n = 3, 4 as double-doubles, 5..8 as doubles.
  std::printf("\n");
  const char* names[] = {"", "", "", "kInvFactorial3", "kInvFactorial4", "kInvFactorial5",
                         "kInvFactorial6", "kInvFactorial7", "kInvFactorial8"};
  for (int n = 3; n <= 8; ++n) {
    mpfr_fac_ui(t, n, MPFR_RNDN);
    mpfr_ui_div(t, 1, t, MPFR_RNDN);
    double parts[3];
    split3(t, parts);
    if (n <= 4) {
      std::printf("constexpr double %s[2] = {%a, %a};  // 1/%d!\n", names[n], parts[0], parts[1], n);
    } else {
      print_double(names[n], parts[0], n == 5 ? "1/5!" : n == 6 ? "1/6!" : n == 7 ? "1/7!" : "1/8!");
    }
  }

  const double fused_poly[4] = {0x1.fffffffffffdcp-2, 0x1.55555555555f3p-3, 0x1.55555739e3cb2p-5,
                                0x1.11110cb8557a6p-7};
  print_polynomial("kFusedPoly", fused_poly, 4, 8, "the fused fast path");
  const double quick_poly[3] = {0x1p-1, 0x1.55555571d6abap-3, 0x1.5555556b32d7cp-5};
  print_polynomial("kQuickPoly", quick_poly, 3, 10, "the quick path");

  // Thresholds. Overflow: exp(x) rounds to +inf iff exp(x) >= (2 - 2^-53) 2^1023,
  // i.e. x >= log of that; the largest finite-result argument is the double below.
  std::printf("\n");
  mpfr_set_ui(t, 1, MPFR_RNDN);
  mpfr_mul_2si(t, t, -53, MPFR_RNDN);
  mpfr_ui_sub(t, 2, t, MPFR_RNDN);
  mpfr_mul_2si(t, t, 1023, MPFR_RNDN);
  mpfr_log(t, t, MPFR_RNDN);
  print_double("kOverflowArgument", mpfr_get_d(t, MPFR_RNDD),
               "largest x with a finite exp(x); above it +inf");
  // Zero: exp(x) rounds to +0 iff exp(x) <= 2^-1075 (the tie goes to even 0),
  // i.e. x <= -1075 ln2; the largest such double, rounded down.
  mpfr_const_log2(t, MPFR_RNDN);
  mpfr_mul_si(t, t, -1075, MPFR_RNDN);
  print_double("kZeroArgument", mpfr_get_d(t, MPFR_RNDD),
               "largest x whose exp(x) rounds to +0");
  // Subnormal results: exp(x) < 2^-1022 iff x < -1022 ln2.
  mpfr_const_log2(t, MPFR_RNDN);
  mpfr_mul_si(t, t, -1022, MPFR_RNDN);
  print_double("kSubnormalArgument", mpfr_get_d(t, MPFR_RNDD),
               "largest x whose exp(x) is below 2^-1022");

  print_table("kExp2High", 6, "2^(i/64) for i = 0..63, as three doubles");
  print_table("kExp2Low", 12, "2^(i/4096) for i = 0..63, as three doubles");
  print_fine_table();
  print_quick_tables();
  mpfr_clears(step, rest, t, static_cast<mpfr_ptr>(nullptr));
  return 0;
}
