// Plain reference loops for the kernel arithmetic, written from the
// documented operation order. Every intermediate passes through a volatile,
// so it is rounded to double whatever the compiler flags (no FMA can form
// across it), which keeps these loops an independent witness even in a
// build that would contract the library's own code.
#ifndef RBF_TEST_REFERENCE_H
#define RBF_TEST_REFERENCE_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "rbf_kernel_exp.h"

namespace reference {

inline double squared_distance(const double* a, const double* b, int32_t d) {
  double s = 0.0;
  for (int32_t k = 0; k < d; ++k) {
    volatile double t = a[k] - b[k];
    volatile double p = t * t;
    s = s + p;
  }
  return s;
}

inline double gaussian_kernel(const double* a, const double* b, int32_t d, double sigma) {
  volatile double u = squared_distance(a, b, d) / sigma;
  u = u / sigma;
  return rbf::kernel_exp(-u);
}

inline double expansion_value(const double* w, const double* c, int32_t d, int32_t n,
                              const double* x, double sigma) {
  double f = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    volatile double term = gaussian_kernel(c + static_cast<int64_t>(i) * d, x, d, sigma) * w[i];
    f = f + term;
  }
  return f;
}

inline double expansion_norm(const double* w, const double* c, int32_t d, int32_t n,
                             double sigma) {
  double total = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      const double kv = gaussian_kernel(c + static_cast<int64_t>(i) * d,
                                        c + static_cast<int64_t>(j) * d, d, sigma);
      volatile double p = w[i] * w[j];
      volatile double term = kv * p;
      total = total + term;
    }
  }
  return std::sqrt(total);
}

// The gradient's sums and value of one point over centers j0..j1-1, in
// center order, continuing those given: t = w_i * k_i; value + t; and
// sums[r] + t * (c_ir - x_r) for each r.
inline void gradient_terms(const double* w, const double* c, int32_t d, int32_t j0, int32_t j1,
                           const double* x, double sigma, double* sums, double* value) {
  for (int32_t i = j0; i < j1; ++i) {
    const double* ci = c + static_cast<int64_t>(i) * d;
    volatile double t = w[i] * gaussian_kernel(ci, x, d, sigma);
    *value = *value + t;
    for (int32_t r = 0; r < d; ++r) {
      volatile double difference = ci[r] - x[r];
      volatile double term = t * difference;
      sums[r] = sums[r] + term;
    }
  }
}

// The gradient at x (d values) and, in *value, f(x): 2 * ((s_r / sigma) /
// sigma) of each coordinate's sum; with n <= 0 all +0.
inline void expansion_gradient(const double* w, const double* c, int32_t d, int32_t n,
                               const double* x, double sigma, double* gradient, double* value) {
  std::vector<double> sums(d > 0 ? d : 0, 0.0);
  *value = 0.0;
  gradient_terms(w, c, d, 0, n, x, sigma, sums.data(), value);
  for (int32_t r = 0; r < d; ++r) {
    volatile double q = sums[r] / sigma;
    q = q / sigma;
    gradient[r] = n > 0 ? 2.0 * q : 0.0;
  }
}

}  // namespace reference

// The bit pattern of a result, every NaN folded into one: which NaN an
// operation with NaN operands returns (sign, payload) depends on the order in
// which the compiler hands operands of a commutative + or * to the CPU, so
// the library promises NaN-ness, not a NaN's bits.
inline uint64_t bits(double v) {
  if (std::isnan(v)) return 0x7ff8000000000000u;
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Counts the references of a random test's bit comparisons and how many of
// them are numbers (not NaN): NaN matches NaN, so those prove nothing.
class NumberTally {
 public:
  // The reference, counted.
  double operator()(double reference) {
    ++compared_;
    if (!std::isnan(reference)) ++numbers_;
    return reference;
  }
  long compared() const { return compared_; }
  long numbers() const { return numbers_; }

 private:
  long compared_ = 0;
  long numbers_ = 0;
};

// The kernel's exp at run time: a constant argument could be folded by the
// compiler with a rounding of its own, unlike the library's call into libm.
inline double runtime_exp(double v) {
  volatile double arg = v;
  return rbf::kernel_exp(arg);
}

// Random doubles with the specials that matter mixed in: NaN, infinities,
// signed zeros, subnormals, huge values.
class Sampler {
 public:
  explicit Sampler(uint64_t seed) : rng_(seed) {}

  double normal(double scale = 1.0) { return std::normal_distribution<double>(0.0, scale)(rng_); }
  int32_t uniform(int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(rng_);
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  // Mostly normal values; with probability `special_rate` one of the specials.
  double value(double special_rate) {
    if (!chance(special_rate)) return normal();
    static const double kSpecials[] = {
        NAN, -NAN, INFINITY, -INFINITY, 0.0, -0.0, 4.9e-324, -4.9e-324, 2.2e-308,
        1e-170, 1e154, -1e154, 1e300, 1.7976931348623157e308};
    return kSpecials[uniform(0, sizeof kSpecials / sizeof kSpecials[0] - 1)];
  }

  std::vector<double> values(std::size_t count, double special_rate) {
    std::vector<double> out(count);
    for (double& v : out) v = value(special_rate);
    return out;
  }

  double sigma(double special_rate) {
    if (chance(special_rate)) return value(1.0);
    return std::exp(normal(1.5));
  }

 private:
  std::mt19937_64 rng_;
};

#endif
