// The block algorithm over lanes in standard C++: plain arrays of doubles and
// loops over them, for every compiler and CPU. It is the fast path where no
// instruction set has lanes of its own here (MSVC, and any CPU but x86-64
// and aarch64); compilers that vectorise loops turn the lane loops into
// vector instructions of the build's baseline.
#include "rbf_compiler.h"

#include "rbf_kernel_lanes.h"

#ifndef RBF_PORTABLE_WIDTH
#define RBF_PORTABLE_WIDTH 2
#endif

namespace rbf {
namespace portable {

struct Lanes {
  static constexpr int kWidth = RBF_PORTABLE_WIDTH;
  struct V {
    double lane[kWidth];
  };
  static V zero() { return broadcast(0.0); }
  static V broadcast(double a) {
    V r;
    for (int l = 0; l < kWidth; ++l) r.lane[l] = a;
    return r;
  }
  static V load(const double* p) {
    V r;
    for (int l = 0; l < kWidth; ++l) r.lane[l] = p[l];
    return r;
  }
  // The first `count` (1 to kWidth - 1) values at p, the other lanes +0;
  // nothing past them is read.
  static V load_first(const double* p, int32_t count) {
    V r;
    for (int l = 0; l < kWidth; ++l) r.lane[l] = l < count ? p[l] : 0.0;
    return r;
  }
  static void store(double* p, V a) {
    for (int l = 0; l < kWidth; ++l) p[l] = a.lane[l];
  }
  // The lanes where a < b, and where a <= b (false where either is NaN).
  static unsigned less(V a, V b) {
    unsigned m = 0;
    for (int l = 0; l < kWidth; ++l) m |= static_cast<unsigned>(a.lane[l] < b.lane[l]) << l;
    return m;
  }
  static unsigned less_equal(V a, V b) {
    unsigned m = 0;
    for (int l = 0; l < kWidth; ++l) m |= static_cast<unsigned>(a.lane[l] <= b.lane[l]) << l;
    return m;
  }
  // Lane l: base[index[l]].
  static V gather(const double* base, const uint32_t* index) {
    V r;
    for (int l = 0; l < kWidth; ++l) r.lane[l] = base[index[l]];
    return r;
  }
  static V add(V a, V b) {
    for (int l = 0; l < kWidth; ++l) a.lane[l] = a.lane[l] + b.lane[l];
    return a;
  }
  static V sub(V a, V b) {
    for (int l = 0; l < kWidth; ++l) a.lane[l] = a.lane[l] - b.lane[l];
    return a;
  }
  static V mul(V a, V b) {
    for (int l = 0; l < kWidth; ++l) {
      a.lane[l] = a.lane[l] * b.lane[l];
      RBF_ROUNDED(a.lane[l]);
    }
    return a;
  }
  static V div(V a, V b) {
    for (int l = 0; l < kWidth; ++l) {
      RBF_OWN_DIVISOR(b.lane[l]);
      a.lane[l] = a.lane[l] / b.lane[l];
    }
    return a;
  }
  static V negate(V a) {
    for (int l = 0; l < kWidth; ++l) {
      RBF_ROUNDED(a.lane[l]);
      a.lane[l] = -a.lane[l];
    }
    return a;
  }
  // For centers of two coordinates (see two_coordinate_sums): a and b hold
  // 2 * kWidth values in a row, the even ones and the odd ones pair up.
  static V broadcast_pair(const double* x) {
    V r;
    for (int l = 0; l < kWidth; ++l) r.lane[l] = x[l % 2];
    return r;
  }
  static V unpack_low(V a, V b) { return every_other(a, b, 0); }
  static V unpack_high(V a, V b) { return every_other(a, b, 1); }
  static V center_order(V a) { return a; }
  static void transpose(V rows[kWidth]) {
    for (int r = 0; r < kWidth; ++r) {
      for (int c = r + 1; c < kWidth; ++c) {
        const double t = rows[r].lane[c];
        rows[r].lane[c] = rows[c].lane[r];
        rows[c].lane[r] = t;
      }
    }
  }
  // No branches: a compare is a 0 or 1, the kernel value its conversion.
  static unsigned lanes_needing_exp(V arg, double* kv) {
    unsigned known = 0;
    for (int l = 0; l < kWidth; ++l) {
      const bool at_zero = arg.lane[l] == 0.0;
      const bool underflows = arg.lane[l] <= kKernelExpZeroArgument;
      kv[l] = static_cast<double>(at_zero);
      known |= static_cast<unsigned>(at_zero | underflows) << l;
    }
    return ~known & ((1u << kWidth) - 1);
  }

 private:
  // Lane l: value 2l + first of the 2 * kWidth values of a then b.
  static V every_other(V a, V b, int first) {
    V r;
    for (int l = 0; l < kWidth; ++l) {
      const int at = 2 * l + first;
      r.lane[l] = at < kWidth ? a.lane[at] : b.lane[at - kWidth];
    }
    return r;
  }
};

#include "rbf_kernel_lanes.inc"

}  // namespace portable
}  // namespace rbf

RBF_LANE_PATH(portable, "", 0, 0)
