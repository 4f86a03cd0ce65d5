// The block algorithm over lanes in standard C++, for every compiler and
// CPU: the fast path where no instruction set has lanes of its own here
// (MSVC, and any CPU but x86-64 and aarch64). A lane vector is the
// compiler's generic vector type where it has one (RBF_VECTOR_TYPE, GCC and
// clang, clang-cl too: each operation is one instruction of the build's
// baseline, or a lane loop the compiler writes itself), else an array of
// doubles; every lane is its own chain of rounded operations either way.
#include "rbf_compiler.h"

#include "rbf_kernel_lanes.h"

#include <utility>  // std::integer_sequence

#ifndef RBF_PORTABLE_WIDTH
#define RBF_PORTABLE_WIDTH 2
#endif

namespace rbf {
namespace portable {

struct Lanes {
  static constexpr int kWidth = RBF_PORTABLE_WIDTH;
#if defined(RBF_VECTOR_TYPE)
  using V = RBF_VECTOR_TYPE(double, kWidth);
#else
  struct V {
    double lane[kWidth];
    double& operator[](int l) { return lane[l]; }
    double operator[](int l) const { return lane[l]; }
  };
#endif
  RBF_ALWAYS_INLINE static V zero() { return broadcast(0.0); }
  RBF_ALWAYS_INLINE static V broadcast(double a) {
    V r;
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) r[l] = a;
    return r;
  }
  // Whole vectors by memcpy: one unaligned load or store, not one per lane.
  RBF_ALWAYS_INLINE static V load(const double* p) {
    V r;
    std::memcpy(&r, p, sizeof r);
    return r;
  }
  // The first `count` (1 to kWidth - 1) values at p, the other lanes +0;
  // nothing past them is read.
  RBF_ALWAYS_INLINE static V load_first(const double* p, int32_t count) {
    V r;
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) r[l] = l < count ? p[l] : 0.0;
    return r;
  }
  RBF_ALWAYS_INLINE static void store(double* p, V a) { std::memcpy(p, &a, sizeof a); }
  // The lanes where a < b, and where a <= b (false where either is NaN).
  RBF_ALWAYS_INLINE static unsigned less(V a, V b) {
    unsigned m = 0;
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) m |= static_cast<unsigned>(a[l] < b[l]) << l;
    return m;
  }
  RBF_ALWAYS_INLINE static unsigned less_equal(V a, V b) {
    unsigned m = 0;
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) m |= static_cast<unsigned>(a[l] <= b[l]) << l;
    return m;
  }
  // Lane l: base[index[l]].
  RBF_ALWAYS_INLINE static V gather(const double* base, const uint32_t* index) {
    V r;
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) r[l] = base[index[l]];
    return r;
  }
#if defined(RBF_VECTOR_TYPE)
  RBF_ALWAYS_INLINE static V add(V a, V b) { return a + b; }
  RBF_ALWAYS_INLINE static V sub(V a, V b) { return a - b; }
  RBF_ALWAYS_INLINE static V mul(V a, V b) {
    V product = a * b;
    RBF_ROUNDED(product);
    return product;
  }
  RBF_ALWAYS_INLINE static V div(V a, V b) {
    RBF_OWN_DIVISOR(b);
    return a / b;
  }
  RBF_ALWAYS_INLINE static V negate(V a) {
    RBF_ROUNDED(a);
    return -a;
  }
#else
  RBF_ALWAYS_INLINE static V add(V a, V b) {
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) a[l] = a[l] + b[l];
    return a;
  }
  RBF_ALWAYS_INLINE static V sub(V a, V b) {
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) a[l] = a[l] - b[l];
    return a;
  }
  RBF_ALWAYS_INLINE static V mul(V a, V b) {
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) {
      a[l] = a[l] * b[l];
      RBF_ROUNDED(a[l]);
    }
    return a;
  }
  RBF_ALWAYS_INLINE static V div(V a, V b) {
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) {
      RBF_OWN_DIVISOR(b[l]);
      a[l] = a[l] / b[l];
    }
    return a;
  }
  RBF_ALWAYS_INLINE static V negate(V a) {
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) {
      RBF_ROUNDED(a[l]);
      a[l] = -a[l];
    }
    return a;
  }
#endif
  // For centers of two coordinates (see two_coordinate_sums): a and b hold
  // 2 * kWidth values in a row, the even ones and the odd ones pair up.
  RBF_ALWAYS_INLINE static V broadcast_pair(const double* x) {
    V r;
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) r[l] = x[l % 2];
    return r;
  }
  RBF_ALWAYS_INLINE static V unpack_low(V a, V b) { return every_other(a, b, 0); }
  RBF_ALWAYS_INLINE static V unpack_high(V a, V b) { return every_other(a, b, 1); }
  RBF_ALWAYS_INLINE static V center_order(V a) { return a; }
  // Each row formed whole from the others' lanes, which GCC makes one
  // unpack a row (swapping lanes in place took it a move more).
  RBF_ALWAYS_INLINE static void transpose(V rows[kWidth]) {
    V columns[kWidth];
RBF_UNROLL(8)
    for (int r = 0; r < kWidth; ++r) columns[r] = rows[r];
RBF_UNROLL(8)
    for (int r = 0; r < kWidth; ++r) {
      rows[r] = from_lanes([&](int c) { return columns[c][r]; }, LaneIndices{});
    }
  }
#if defined(RBF_VECTOR_TYPE)
  // Lane by lane in the vector's own compares; the kernel value 1 at a zero
  // argument is the compare's all-ones mask and 1.0's bits. Each lane's bit
  // of the result is set in the vector (lane l: 1 << l where it needs exp)
  // and the lanes are then or-ed: clang keeps that in vector registers to
  // one move out (a test of each lane's compare result took two scalar
  // compares a lane there); GCC 12 moves each lane out either way.
  RBF_ALWAYS_INLINE static unsigned lanes_needing_exp(V arg, double* kv) {
    using Mask = RBF_VECTOR_TYPE(int64_t, kWidth);
    const Mask at_zero = arg == zero();
    const Mask known = at_zero | (arg <= broadcast(kKernelExpZeroArgument));
    Mask one_bits;
    const V one = broadcast(1.0);
    std::memcpy(&one_bits, &one, sizeof one);
    const Mask values = at_zero & one_bits;
    std::memcpy(kv, &values, sizeof values);
    Mask lane_bits;
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) lane_bits[l] = int64_t{1} << l;
    const Mask needing = ~known & lane_bits;
    int64_t mask = 0;
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) mask |= needing[l];
    return static_cast<unsigned>(mask);
  }
#else
  // No branches: a compare is a 0 or 1, the kernel value its conversion.
  RBF_ALWAYS_INLINE static unsigned lanes_needing_exp(V arg, double* kv) {
    unsigned known = 0;
RBF_UNROLL(8)
    for (int l = 0; l < kWidth; ++l) {
      const bool at_zero = arg[l] == 0.0;
      const bool underflows = arg[l] <= kKernelExpZeroArgument;
      kv[l] = static_cast<double>(at_zero);
      known |= static_cast<unsigned>(at_zero | underflows) << l;
    }
    return ~known & ((1u << kWidth) - 1);
  }
#endif

 private:
  using LaneIndices = std::make_integer_sequence<int, kWidth>;
  // The vector whose lane l is lane(l), built in one initializer: GCC turns
  // that into whole-vector moves where the same lanes written one by one
  // into a vector took a move more for each.
  template <typename Lane, int... kLane>
  RBF_ALWAYS_INLINE static V from_lanes(Lane lane, std::integer_sequence<int, kLane...>) {
    return V{lane(kLane)...};
  }
  // Lane l: value 2l + first of the 2 * kWidth values of a then b.
  RBF_ALWAYS_INLINE static V every_other(V a, V b, int first) {
    return from_lanes(
        [&](int l) {
          const int at = 2 * l + first;
          return at < kWidth ? a[at] : b[at - kWidth];
        },
        LaneIndices{});
  }
};

#include "rbf_kernel_lanes.inc"

}  // namespace portable
}  // namespace rbf

RBF_LANE_PATH(portable, "", 0, 0)
