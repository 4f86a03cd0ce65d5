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

RBF_LANE_PATH(neon, "", 0)

#else

RBF_NO_LANE_PATH(neon)

#endif
