#include "rbf_kernel.h"

#include <cmath>

#include "rbf_kernel_paths.h"

#if RBF_HAVE_X86_LANES
#include <immintrin.h>
#endif

// This file must be compiled with -ffp-contract=off: a contracted t*t + s
// (an FMA) skips the rounding of the square and changes the result bits.

namespace rbf {
namespace {

// With no coordinates nothing is read, so every center may share offset 0;
// stepping by a negative d would form pointers before the array.
int32_t column_stride(int32_t d) { return d > 0 ? d : 0; }

}  // namespace

double squared_distance(const double* a, const double* b, int32_t d) {
  double s = 0.0;
  for (int32_t k = 0; k < d; ++k) {
    const double t = a[k] - b[k];
    s = s + t * t;
  }
  return s;
}

double gaussian_kernel(const double* a, const double* b, int32_t d, double sigma) {
  double u = squared_distance(a, b, d) / sigma;
  u = u / sigma;
  return std::exp(-u);
}

namespace paths {

double expansion_value_plain(const double* weights, const double* centers, int32_t d,
                             int32_t n, const double* x, double sigma) {
  double f = 0.0;
  const int32_t stride = column_stride(d);
  int32_t offset = 0;
  for (int32_t i = 0; i < n; ++i) {
    f = f + gaussian_kernel(centers + offset, x, d, sigma) * weights[i];
    offset += stride;
  }
  return f;
}

double expansion_norm_plain(const double* weights, const double* centers, int32_t d,
                            int32_t n, double sigma) {
  double total = 0.0;
  const int32_t stride = column_stride(d);
  int32_t offset_i = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double wi = weights[i];
    int32_t offset_j = 0;
    for (int32_t j = 0; j < n; ++j) {
      const double kv = gaussian_kernel(centers + offset_i, centers + offset_j, d, sigma);
      total = total + kv * (wi * weights[j]);
      offset_j += stride;
    }
    offset_i += stride;
  }
  return std::sqrt(total);
}

}  // namespace paths

#if RBF_HAVE_X86_LANES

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
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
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
  // Writes the kernel values known without exp (1 at a zero argument, +0 at
  // or below the underflow argument, +0 as a placeholder elsewhere) and
  // returns the lanes that still need exp: NaN and everything in between.
  static unsigned exact_kernel_values(V arg, double* kv) {
    const V at_zero = _mm_cmpeq_pd(arg, _mm_setzero_pd());
    const V underflows = _mm_cmple_pd(arg, _mm_set1_pd(paths::kExpUnderflowArgument));
    _mm_storeu_pd(kv, _mm_and_pd(at_zero, _mm_set1_pd(1.0)));
    return ~static_cast<unsigned>(_mm_movemask_pd(_mm_or_pd(at_zero, underflows))) & 0x3u;
  }
};

#include "rbf_kernel_lanes.inc"

}  // namespace sse2

// Compiled for AVX2 whatever the build's baseline; only called after
// avx2_supported() says the CPU and OS run it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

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
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V div(V a, V b) { return _mm256_div_pd(a, b); }
  static V negate(V a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }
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
  // As in the SSE2 lanes.
  static unsigned exact_kernel_values(V arg, double* kv) {
    const V at_zero = _mm256_cmp_pd(arg, _mm256_setzero_pd(), _CMP_EQ_OQ);
    const V underflows =
        _mm256_cmp_pd(arg, _mm256_set1_pd(paths::kExpUnderflowArgument), _CMP_LE_OQ);
    _mm256_storeu_pd(kv, _mm256_and_pd(at_zero, _mm256_set1_pd(1.0)));
    return ~static_cast<unsigned>(_mm256_movemask_pd(_mm256_or_pd(at_zero, underflows))) &
           0xfu;
  }
};

#include "rbf_kernel_lanes.inc"

}  // namespace avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace paths {

double expansion_value_sse2(const double* weights, const double* centers, int32_t d,
                            int32_t n, const double* x, double sigma) {
  return sse2::expansion_value(weights, centers, d, n, x, sigma);
}

double expansion_norm_sse2(const double* weights, const double* centers, int32_t d,
                           int32_t n, double sigma) {
  return sse2::expansion_norm(weights, centers, d, n, sigma);
}

double expansion_value_avx2(const double* weights, const double* centers, int32_t d,
                            int32_t n, const double* x, double sigma) {
  return avx2::expansion_value(weights, centers, d, n, x, sigma);
}

double expansion_norm_avx2(const double* weights, const double* centers, int32_t d,
                           int32_t n, double sigma) {
  return avx2::expansion_norm(weights, centers, d, n, sigma);
}

// Asked on every call rather than remembered: the library keeps no state of
// its own, and the CPU model the runtime fills in at load time is cheap to read.
bool avx2_supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace paths

#endif  // RBF_HAVE_X86_LANES

namespace paths {

ValueFn selected_value_path() {
#if RBF_HAVE_X86_LANES
  return avx2_supported() ? expansion_value_avx2 : expansion_value_sse2;
#else
  return expansion_value_plain;
#endif
}

NormFn selected_norm_path() {
#if RBF_HAVE_X86_LANES
  return avx2_supported() ? expansion_norm_avx2 : expansion_norm_sse2;
#else
  return expansion_norm_plain;
#endif
}

}  // namespace paths

double expansion_value(const double* weights, const double* centers, int32_t d,
                       int32_t n, const double* x, double sigma) {
  return paths::selected_value_path()(weights, centers, d, n, x, sigma);
}

double expansion_norm(const double* weights, const double* centers, int32_t d,
                      int32_t n, double sigma) {
  return paths::selected_norm_path()(weights, centers, d, n, sigma);
}

}  // namespace rbf
