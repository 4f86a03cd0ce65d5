// The block algorithm over SSE2 lanes: 2 centers a vector. SSE2 is the
// x86-64 baseline, so this path, built for x86-64 with GCC or clang, runs
// on every x86-64 CPU.
#include "rbf_compiler.h"

#include "rbf_kernel_lanes.h"

#if !defined(RBF_PORTABLE_ONLY) && defined(__x86_64__) && defined(__GNUC__)

#include <emmintrin.h>

namespace rbf {
namespace sse2 {

struct Lanes {
  using V = __m128d;
  static constexpr int kWidth = 2;
  static V zero() { return _mm_setzero_pd(); }
  static V broadcast(double a) { return _mm_set1_pd(a); }
  static V load(const double* p) { return _mm_loadu_pd(p); }
  // The first `count` (here always 1) values at p, the other lane +0.
  static V load_first(const double* p, int32_t /*count*/) { return _mm_load_sd(p); }
  static void store(double* p, V a) { _mm_storeu_pd(p, a); }
  // The lanes where a < b, and where a <= b (false where either is NaN).
  static unsigned less(V a, V b) { return static_cast<unsigned>(_mm_movemask_pd(_mm_cmplt_pd(a, b))); }
  static unsigned less_equal(V a, V b) { return static_cast<unsigned>(_mm_movemask_pd(_mm_cmple_pd(a, b))); }
  // Lane l: base[index[l]].
  static V gather(const double* base, const uint32_t* index) {
    return _mm_loadh_pd(_mm_load_sd(base + index[0]), base + index[1]);
  }
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V mul(V a, V b) {
    V product = _mm_mul_pd(a, b);
    RBF_ROUNDED(product);
    return product;
  }
  static V div(V a, V b) { return _mm_div_pd(a, b); }
  static V negate(V a) { return _mm_xor_pd(a, _mm_set1_pd(-0.0)); }
  // For centers of two coordinates (see two_coordinate_sums).
  static V broadcast_pair(const double* x) { return _mm_loadu_pd(x); }
  static V unpack_low(V a, V b) { return _mm_unpacklo_pd(a, b); }
  static V unpack_high(V a, V b) { return _mm_unpackhi_pd(a, b); }
  static V center_order(V a) { return a; }
  static void transpose(V rows[2]) {
    const V first = _mm_unpacklo_pd(rows[0], rows[1]);
    rows[1] = _mm_unpackhi_pd(rows[0], rows[1]);
    rows[0] = first;
  }
  static unsigned lanes_needing_exp(V arg, double* kv) {
    const V at_zero = _mm_cmpeq_pd(arg, _mm_setzero_pd());
    const V underflows = _mm_cmple_pd(arg, _mm_set1_pd(kKernelExpZeroArgument));
    _mm_storeu_pd(kv, _mm_and_pd(at_zero, _mm_set1_pd(1.0)));
    return ~static_cast<unsigned>(_mm_movemask_pd(_mm_or_pd(at_zero, underflows))) & 0x3u;
  }
};

#include "rbf_kernel_lanes.inc"

}  // namespace sse2
}  // namespace rbf

RBF_LANE_PATH(sse2, "", 0, 0)

#else

RBF_NO_LANE_PATH(sse2)

#endif
