// The block algorithm over AVX-512 lanes: 8 centers a vector. What they
// need, stated here alone: built for x86-64 with GCC or clang; compiled for
// AVX-512F, AVX-512VL and FMA (the correctly rounded exp's scalar exact
// products and fused steps; every AVX-512F CPU has it) whatever the build's
// baseline (a target attribute, as in lanes_avx2.cpp); taken only where the
// CPU check says the CPU and OS run all three, and from kFromCoordinates on.
#include "rbf_compiler.h"

#include "rbf_kernel_lanes.h"

#define RBF_LANES_TARGET "avx512f,avx512vl,fma"

#if !defined(RBF_PORTABLE_ONLY) && RBF_CPU_CHECK_X86

// GCC 12's AVX-512 intrinsics start some results from a deliberately
// undefined vector, which its own -W(maybe-)uninitialized reports at every use.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>


RBF_TARGET_BEGIN(RBF_LANES_TARGET)

namespace rbf {
namespace avx512 {

struct Lanes {
  using V = __m512d;
  static constexpr int kWidth = 8;
  static V zero() { return _mm512_setzero_pd(); }
  static V broadcast(double a) { return _mm512_set1_pd(a); }
  static V load(const double* p) { return _mm512_loadu_pd(p); }
  // The first `count` (1 to 7) values at p, the other lanes +0; the masked
  // lanes are not read, so nothing past the array is touched.
  static V load_first(const double* p, int32_t count) {
    return _mm512_maskz_loadu_pd(static_cast<__mmask8>((1u << count) - 1), p);
  }
  static void store(double* p, V a) { _mm512_storeu_pd(p, a); }
  // The lanes where a < b, and where a <= b (false where either is NaN).
  static unsigned less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
  static unsigned less_equal(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
  // Lane l: base[index[l]].
  static V gather(const double* base, const uint32_t* index) {
    return _mm512_setr_pd(base[index[0]], base[index[1]], base[index[2]], base[index[3]],
                          base[index[4]], base[index[5]], base[index[6]], base[index[7]]);
  }
  static V add(V a, V b) { return _mm512_add_pd(a, b); }
  static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V mul(V a, V b) {
    V product = _mm512_mul_pd(a, b);
    RBF_ROUNDED(product);
    return product;
  }
  static V div(V a, V b) { return _mm512_div_pd(a, b); }
  // a * b - p exactly, for p = a * b rounded (the correctly rounded exp's
  // exact products): the one place with an FMA, by intent (AVX-512F has it).
  static constexpr bool kProductErrorByFma = true;
  static V product_error(V a, V b, V p) { return _mm512_fmsub_pd(a, b, p); }
  // The scalar ones by __builtin_fma, one instruction on the doubles as they
  // are: through _mm_set_sd GCC zeroed each operand's upper lane first.
  static double scalar_product_error(double a, double b, double p) {
    return __builtin_fma(a, b, -p);
  }
  // RN(a b + c): the exp's fused fast path (rbf_exp_lanes.inc, rbf_exp_fast.inc), by intent.
  static V fused(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
  static double scalar_fused(double a, double b, double c) {
    return __builtin_fma(a, b, c);
  }
  // The sign bit flipped (the double-precision xor is AVX-512DQ's).
  static V negate(V a) {
    return _mm512_castsi512_pd(_mm512_xor_si512(
        _mm512_castpd_si512(a), _mm512_set1_epi64(static_cast<long long>(0x8000000000000000ull))));
  }
  // The correctly rounded exp's table rows and results, as in lanes_avx2.cpp.
  static constexpr bool kVectorTables = true;
  // Lane l: t0 = table[2 row], t1 = table[2 row + 1], row = bits(shifted)
  // & 255: each row loaded whole into a quarter of `even` (rows 0, 2, 4, 6)
  // or `odd`, and the halves sorted by two unpacks.
  static void fine_rows(const double* table, V shifted, V& t0, V& t1) {
    alignas(64) uint64_t bits[8];
    _mm512_store_si512(bits, _mm512_castpd_si512(shifted));
    const auto row = [&](int l) { return _mm_loadu_pd(table + 2 * (bits[l] & 255u)); };
    const auto quarters = [&](int l) {
      const __m256d low = _mm256_insertf128_pd(_mm256_castpd128_pd256(row(l)), row(l + 2), 1);
      const __m256d high = _mm256_insertf128_pd(_mm256_castpd128_pd256(row(l + 4)), row(l + 6), 1);
      return _mm512_insertf64x4(_mm512_castpd256_pd512(low), high, 1);
    };
    const V even = quarters(0);
    const V odd = quarters(1);
    t0 = _mm512_unpacklo_pd(even, odd);
    t1 = _mm512_unpackhi_pd(even, odd);
  }
  template <int TableBits>
  static unsigned store_scaled_where_equal(double* out, V below, V above, V shifted, unsigned lanes) {
    const __mmask8 mask = _mm512_cmp_pd_mask(below, above, _CMP_EQ_OQ) & static_cast<__mmask8>(lanes);
    const __m512i k = _mm512_sub_epi64(_mm512_castpd_si512(shifted), _mm512_set1_epi64(0x4338000000000000));
    const __m512i scale =
        _mm512_slli_epi64(_mm512_and_si512(k, _mm512_set1_epi64(-(1LL << TableBits))), 52 - TableBits);
    const __m512d scaled = _mm512_castsi512_pd(_mm512_add_epi64(_mm512_castpd_si512(below), scale));
    // Blended in a register and stored whole, as in AVX2 (the barrier keeps
    // the compiler from making it a masked store, from which the scalar loads
    // that read the values next are not forwarded).
    __m512d blended = _mm512_mask_mov_pd(_mm512_loadu_pd(out), mask, scaled);
    __asm__("" : "+v"(blended));
    _mm512_storeu_pd(out, blended);
    return mask;
  }
  // The unpacks work within 128-bit quarters and leave the centers in lane
  // order 0, 4, 1, 5, 2, 6, 3, 7, which center_order puts back.
  static V broadcast_pair(const double* x) {
    return _mm512_castps_pd(_mm512_broadcast_f32x4(_mm_castpd_ps(_mm_loadu_pd(x))));
  }
  static V unpack_low(V a, V b) { return _mm512_unpacklo_pd(a, b); }
  static V unpack_high(V a, V b) { return _mm512_unpackhi_pd(a, b); }
  static V center_order(V a) {
    return _mm512_permutexvar_pd(_mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7), a);
  }
  // rows[c] lane l becomes rows[l] lane c: pairs within quarters, then
  // quarters across pairs of rows, then halves.
  static void transpose(V rows[8]) {
    V t[8];
RBF_UNROLL(8)
    for (int r = 0; r < 8; r += 2) {
      t[r] = _mm512_unpacklo_pd(rows[r], rows[r + 1]);
      t[r + 1] = _mm512_unpackhi_pd(rows[r], rows[r + 1]);
    }
    const __m512i low_quarters = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
    const __m512i high_quarters = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
    V u[8];
RBF_UNROLL(8)
    for (int r = 0; r < 8; r += 4) {
      u[r] = _mm512_permutex2var_pd(t[r], low_quarters, t[r + 2]);
      u[r + 1] = _mm512_permutex2var_pd(t[r + 1], low_quarters, t[r + 3]);
      u[r + 2] = _mm512_permutex2var_pd(t[r], high_quarters, t[r + 2]);
      u[r + 3] = _mm512_permutex2var_pd(t[r + 1], high_quarters, t[r + 3]);
    }
RBF_UNROLL(8)
    for (int c = 0; c < 4; ++c) {
      rows[c] = _mm512_shuffle_f64x2(u[c], u[c + 4], 0x44);
      rows[c + 4] = _mm512_shuffle_f64x2(u[c], u[c + 4], 0xee);
    }
  }
  static unsigned lanes_needing_exp(V arg, double* kv) {
    const __mmask8 at_zero = _mm512_cmp_pd_mask(arg, _mm512_setzero_pd(), _CMP_EQ_OQ);
    const __mmask8 underflows =
        _mm512_cmp_pd_mask(arg, _mm512_set1_pd(kKernelExpZeroArgument), _CMP_LE_OQ);
    _mm512_storeu_pd(kv, _mm512_maskz_mov_pd(at_zero, _mm512_set1_pd(1.0)));
    return ~static_cast<unsigned>(at_zero | underflows) & 0xffu;
  }
};

#include "rbf_kernel_lanes.inc"

}  // namespace avx512
}  // namespace rbf

RBF_TARGET_END

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic pop
#endif

namespace rbf {
namespace avx512 {
// The fewest coordinates and centers per row for which the dispatch takes
// these lanes over AVX2, per exp, where rbf_lanes_bench measured them no
// slower (doc/performance.md): on short rows AVX2 keeps two groups in flight
// where these keep one; with the platform's exp, whose scalar calls are the
// floor, they measured slower on rows of every length and are not taken.
constexpr int32_t kFromCoordinates = kKernelExpInLanes ? 0 : paths::kNeverTaken;
constexpr int32_t kFromCenters = kKernelExpInLanes ? 33 : 0;
}  // namespace avx512
}  // namespace rbf

RBF_LANE_PATH(avx512, RBF_LANES_TARGET, avx512::kFromCoordinates, avx512::kFromCenters)

#else

RBF_NO_LANE_PATH(avx512)

#endif
