// The block algorithm over AVX2 lanes: 4 centers a vector. What they need,
// stated here alone: built for x86-64 with GCC or clang; compiled for AVX2
// and FMA (the correctly rounded exp's exact products) whatever the build's
// baseline (a target attribute, so that mkoctfile and mex builds, which pass
// one set of flags to every file, need nothing more); taken only where the
// CPU check says the CPU and OS run both.
#include "rbf_compiler.h"

#include "rbf_kernel_lanes.h"

#define RBF_LANES_TARGET "avx2,fma"

#if !defined(RBF_PORTABLE_ONLY) && RBF_CPU_CHECK_X86

#include <immintrin.h>


RBF_TARGET_BEGIN(RBF_LANES_TARGET)

namespace rbf {
namespace avx2 {

struct Lanes {
  using V = __m256d;
  static constexpr int kWidth = 4;
  static V zero() { return _mm256_setzero_pd(); }
  static V broadcast(double a) { return _mm256_set1_pd(a); }
  static V load(const double* p) { return _mm256_loadu_pd(p); }
  // The first `count` (1 to 3) values at p, the other lanes +0; the masked
  // lanes are not read, so nothing past the array is touched.
  static V load_first(const double* p, int32_t count) {
    const __m256i mask =
        _mm256_cmpgt_epi64(_mm256_set1_epi64x(count), _mm256_setr_epi64x(0, 1, 2, 3));
    return _mm256_maskload_pd(p, mask);
  }
  static void store(double* p, V a) { _mm256_storeu_pd(p, a); }
  // The lanes where a < b, and where a <= b (false where either is NaN).
  static unsigned less(V a, V b) { return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(a, b, _CMP_LT_OQ))); }
  static unsigned less_equal(V a, V b) {
    return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(a, b, _CMP_LE_OQ)));
  }
  // Lane l: base[index[l]].
  static V gather(const double* base, const uint32_t* index) {
    return _mm256_setr_pd(base[index[0]], base[index[1]], base[index[2]], base[index[3]]);
  }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V mul(V a, V b) {
    V product = _mm256_mul_pd(a, b);
    RBF_ROUNDED(product);
    return product;
  }
  static V div(V a, V b) { return _mm256_div_pd(a, b); }
  // a * b - p exactly, for p = a * b rounded (the correctly rounded exp's
  // exact products): the one place with an FMA, by intent.
  static constexpr bool kProductErrorByFma = true;
  static V product_error(V a, V b, V p) { return _mm256_fmsub_pd(a, b, p); }
  // The scalar ones by __builtin_fma, one instruction on the doubles as they
  // are: through _mm_set_sd GCC zeroed each operand's upper lane first.
  static double scalar_product_error(double a, double b, double p) {
    return __builtin_fma(a, b, -p);
  }
  // RN(a b + c): the exp's fused fast path (rbf_exp_lanes.inc, rbf_exp_fast.inc), by intent.
  static V fused(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
  static double scalar_fused(double a, double b, double c) {
    return __builtin_fma(a, b, c);
  }
  static V negate(V a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }
  // The correctly rounded exp's fused fast path reads its table rows and
  // scales its results here (rbf_exp_lanes.inc).
  static constexpr bool kVectorTables = true;
  // Lane l: t0 = table[2 row], t1 = table[2 row + 1], row = bits(shifted)
  // & 255: each row loaded whole into a half of `even` (rows 0, 2) or `odd`,
  // and the halves sorted by two unpacks (two gathers measured slower).
  static void fine_rows(const double* table, V shifted, V& t0, V& t1) {
    alignas(32) uint64_t bits[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(bits), _mm256_castpd_si256(shifted));
    const auto row = [&](int l) { return _mm_loadu_pd(table + 2 * (bits[l] & 255u)); };
    const V even = _mm256_insertf128_pd(_mm256_castpd128_pd256(row(0)), row(2), 1);
    const V odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(row(1)), row(3), 1);
    t0 = _mm256_unpacklo_pd(even, odd);
    t1 = _mm256_unpackhi_pd(even, odd);
  }
  // Its results: where below == above in the lanes of `lanes`, out[l] =
  // below 2^e by the exponent field, e 2^52 = (k & ~(2^TableBits - 1))
  // 2^(52 - TableBits) for k = bits(shifted) - bits(1.5 2^52); the other
  // lanes of out keep their values.
  template <int TableBits>
  static unsigned store_scaled_where_equal(double* out, V below, V above, V shifted, unsigned lanes) {
    const __m256i lane_bit = _mm256_setr_epi64x(1, 2, 4, 8);
    const __m256i in = _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(lanes), lane_bit), lane_bit);
    const __m256i mask = _mm256_and_si256(_mm256_castpd_si256(_mm256_cmp_pd(below, above, _CMP_EQ_OQ)), in);
    const __m256i k = _mm256_sub_epi64(_mm256_castpd_si256(shifted), _mm256_set1_epi64x(0x4338000000000000));
    const __m256i scale =
        _mm256_slli_epi64(_mm256_and_si256(k, _mm256_set1_epi64x(-(1LL << TableBits))), 52 - TableBits);
    // Blended into out's values and stored whole: the scalar loads that read
    // them next are forwarded from a whole store, not from a masked one.
    const __m256d scaled = _mm256_castsi256_pd(_mm256_add_epi64(_mm256_castpd_si256(below), scale));
    _mm256_storeu_pd(out, _mm256_blendv_pd(_mm256_loadu_pd(out), scaled, _mm256_castsi256_pd(mask)));
    return static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(mask)));
  }
  // The unpacks work within 128-bit halves and leave the centers in lane
  // order 0, 2, 1, 3, which center_order puts back.
  static V broadcast_pair(const double* x) {
    return _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(x));
  }
  static V unpack_low(V a, V b) { return _mm256_unpacklo_pd(a, b); }
  static V unpack_high(V a, V b) { return _mm256_unpackhi_pd(a, b); }
  static V center_order(V a) { return _mm256_permute4x64_pd(a, 0xd8); }
  static void transpose(V rows[4]) {
    const V t0 = _mm256_unpacklo_pd(rows[0], rows[1]);
    const V t1 = _mm256_unpackhi_pd(rows[0], rows[1]);
    const V t2 = _mm256_unpacklo_pd(rows[2], rows[3]);
    const V t3 = _mm256_unpackhi_pd(rows[2], rows[3]);
    rows[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
    rows[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
    rows[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
    rows[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
  }
  static unsigned lanes_needing_exp(V arg, double* kv) {
    const V at_zero = _mm256_cmp_pd(arg, _mm256_setzero_pd(), _CMP_EQ_OQ);
    const V underflows =
        _mm256_cmp_pd(arg, _mm256_set1_pd(kKernelExpZeroArgument), _CMP_LE_OQ);
    _mm256_storeu_pd(kv, _mm256_and_pd(at_zero, _mm256_set1_pd(1.0)));
    return ~static_cast<unsigned>(_mm256_movemask_pd(_mm256_or_pd(at_zero, underflows))) &
           0xfu;
  }
};

#include "rbf_kernel_lanes.inc"

}  // namespace avx2
}  // namespace rbf

RBF_TARGET_END

RBF_LANE_PATH(avx2, RBF_LANES_TARGET, 0, 0)

#else

RBF_NO_LANE_PATH(avx2)

#endif
