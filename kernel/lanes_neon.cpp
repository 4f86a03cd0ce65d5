// The block algorithm over NEON lanes: 2 centers a vector. NEON (Advanced
// SIMD) is the aarch64 baseline, so this path, built for every aarch64
// target, runs on every aarch64 CPU.
#include "rbf_compiler.h"

#include "rbf_kernel_lanes.h"

#if !defined(RBF_PORTABLE_ONLY) && (defined(__aarch64__) || defined(_M_ARM64))

#include <arm_neon.h>

namespace rbf {
namespace neon {

struct Lanes {
  using V = float64x2_t;
  static constexpr int kWidth = 2;
  static V zero() { return vdupq_n_f64(0.0); }
  static V broadcast(double a) { return vdupq_n_f64(a); }
  static V load(const double* p) { return vld1q_f64(p); }
  // The first `count` (here always 1) values at p, the other lane +0.
  static V load_first(const double* p, int32_t /*count*/) {
    return vld1q_lane_f64(p, vdupq_n_f64(0.0), 0);
  }
  static void store(double* p, V a) { vst1q_f64(p, a); }
  // The lanes where a < b, and where a <= b (false where either is NaN).
  static unsigned less(V a, V b) { return mask_of(vcltq_f64(a, b)); }
  static unsigned less_equal(V a, V b) { return mask_of(vcleq_f64(a, b)); }
  static unsigned mask_of(uint64x2_t m) {
    return (vgetq_lane_u64(m, 0) != 0 ? 1u : 0u) | (vgetq_lane_u64(m, 1) != 0 ? 2u : 0u);
  }
  // Lane l: base[index[l]].
  static V gather(const double* base, const uint32_t* index) {
    return vcombine_f64(vld1_f64(base + index[0]), vld1_f64(base + index[1]));
  }
  static V add(V a, V b) { return vaddq_f64(a, b); }
  static V sub(V a, V b) { return vsubq_f64(a, b); }
  static V mul(V a, V b) {
    V product = vmulq_f64(a, b);
    RBF_ROUNDED(product);
    return product;
  }
  static V div(V a, V b) {
    RBF_OWN_DIVISOR(b);
    return vdivq_f64(a, b);
  }
  // a * b - p exactly, for p = a * b rounded (the correctly rounded exp's
  // exact products): p - a b by one fused vfms, negated (exact). The one
  // place with an FMA, by intent (every aarch64 CPU has it).
  static constexpr bool kProductErrorByFma = true;
  static V product_error(V a, V b, V p) { return vnegq_f64(vfmsq_f64(p, a, b)); }
  static double scalar_product_error(double a, double b, double p) {
    return vget_lane_f64(vneg_f64(vfms_f64(vdup_n_f64(p), vdup_n_f64(a), vdup_n_f64(b))), 0);
  }
  // RN(a b + c): the exp's fused fast path (rbf_exp_lanes.inc, rbf_exp_fast.inc), by intent.
  static V fused(V a, V b, V c) { return vfmaq_f64(c, a, b); }
  static double scalar_fused(double a, double b, double c) {
    return vget_lane_f64(vfma_f64(vdup_n_f64(c), vdup_n_f64(a), vdup_n_f64(b)), 0);
  }
  static V negate(V a) {
    RBF_ROUNDED(a);
    return vnegq_f64(a);
  }
  // For centers of two coordinates (see two_coordinate_sums).
  static V broadcast_pair(const double* x) { return vld1q_f64(x); }
  static V unpack_low(V a, V b) { return vzip1q_f64(a, b); }
  static V unpack_high(V a, V b) { return vzip2q_f64(a, b); }
  static V center_order(V a) { return a; }
  static void transpose(V rows[2]) {
    const V first = vzip1q_f64(rows[0], rows[1]);
    rows[1] = vzip2q_f64(rows[0], rows[1]);
    rows[0] = first;
  }
  static unsigned lanes_needing_exp(V arg, double* kv) {
    const uint64x2_t at_zero = vceqzq_f64(arg);
    const uint64x2_t underflows = vcleq_f64(arg, vdupq_n_f64(kKernelExpZeroArgument));
    const uint64x2_t one = vreinterpretq_u64_f64(vdupq_n_f64(1.0));
    vst1q_f64(kv, vreinterpretq_f64_u64(vandq_u64(at_zero, one)));
    const uint64x2_t known = vorrq_u64(at_zero, underflows);
    return (vgetq_lane_u64(known, 0) == 0 ? 1u : 0u) | (vgetq_lane_u64(known, 1) == 0 ? 2u : 0u);
  }
};

#include "rbf_kernel_lanes.inc"

}  // namespace neon
}  // namespace rbf

RBF_LANE_PATH(neon, "", 0, 0)

#else

RBF_NO_LANE_PATH(neon)

#endif
