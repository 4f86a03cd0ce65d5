// The plug-ins compute in the IEEE default floating-point environment
// whatever the caller has set (flush-to-zero, denormals-are-zero, another
// rounding mode), and every exit (result, refusal, interrupt) leaves the
// caller's environment exactly as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../gateways/fp_environment.h"
#include "bit_checks.h"
#include "plugins.h"
#include "rbf_kernel.h"
#include "reference.h"
#include "test_host.h"

namespace {

namespace fp = rbf::fp;
using testhost::Array;
using testhost::column;
using testhost::matrix;
using testhost::Outcome;
using testhost::row;
using testhost::scalar;

const struct {
  const char* name;
  fp::Mode mode;
} kModes[] = {
    {"flush to zero", fp::Mode::flush_to_zero},
    {"denormals are zero", fp::Mode::denormals_are_zero},
    {"round upward", fp::Mode::upward},
    {"round downward", fp::Mode::downward},
    {"round toward zero", fp::Mode::toward_zero},
};

// Inputs whose results each mode changes when the kernel runs in it: kernel
// values around the underflow threshold (subnormal results; flush-to-zero),
// subnormal weights and widths (denormals-are-zero), and sums and quotients
// that round (the rounding modes).
struct Inputs {
  Array weights, centers, x, points, count, sigma, pair_x, pair_y, near_y, tiny_sigma;
};

Inputs make_inputs() {
  Sampler sample(97);
  const int32_t d = 2, n = 300, m = 40;
  std::vector<double> w = sample.values(n, 0.0), c(2 * n), p(2 * m);
  for (int32_t i = 0; i < n; ++i) {
    if (i % 3 == 0) w[i] *= 1e-310;  // subnormal weights
    // Squared distances from the origin between 600 and 800: exp of -600
    // to -800, the subnormal results and the underflow among them.
    const double r = std::sqrt(600.0 + 200.0 * (i + 0.5) / n);
    c[2 * i] = r * std::cos(i * 0.37);
    c[2 * i + 1] = r * std::sin(i * 0.37);
  }
  for (int32_t j = 0; j < 2 * m; ++j) p[j] = (j % 7) * 0.01;
  Inputs in{row(w), matrix(d, n, c), column({0.0, 0.0}), matrix(d, m, p), scalar(n), scalar(1.0),
            column({0.0, 0.0}), column({26.5, 3.0}), column({1e-160, 0.0}), scalar(1e-310)};
  return in;
}

// The entry of a declared plug-in built without the switch to the default.
#define RBF_UNSWITCHED_ENTRY(name) void name##_unswitched_mexFunction(int, mxArray*[], int, const mxArray*[]);
extern "C" {
RBF_DECLARED_PLUGINS(RBF_UNSWITCHED_ENTRY)
}
#undef RBF_UNSWITCHED_ENTRY

testhost::Entry unswitched_entry(const std::string& plugin) {
#define RBF_UNSWITCHED_ROW(name) if (plugin == #name) return name##_unswitched_mexFunction;
  RBF_DECLARED_PLUGINS(RBF_UNSWITCHED_ROW)
#undef RBF_UNSWITCHED_ROW
  return nullptr;
}

struct Call {
  const char* what;
  testhost::Entry entry;
  std::vector<const Array*> args;
};

std::vector<Call> sensitive_calls(const Inputs& in) {
  return {
      {"rbfpair, a subnormal kernel value", rbfpair_mexFunction, {&in.pair_x, &in.pair_y, &in.sigma}},
      // A subnormal squared distance (1e-320) over a subnormal width twice:
      // exp(-1e300) = 0, but 1 where the distance is flushed to zero.
      {"rbfpair, subnormal distance and width", rbfpair_mexFunction,
       {&in.pair_x, &in.near_y, &in.tiny_sigma}},
      {"rbfeval", rbfeval_mexFunction, {&in.weights, &in.centers, &in.x, &in.count, &in.sigma}},
      {"rbfmagnitude", rbfmagnitude_mexFunction, {&in.weights, &in.centers, &in.count, &in.sigma}},
      {"rbfevalpoints", rbfevalpoints_mexFunction,
       {&in.weights, &in.centers, &in.points, &in.count, &in.sigma}},
      {"rbfgram", rbfgram_mexFunction, {&in.centers, &in.points, &in.sigma}},
      {"rbfgram(A, A)", rbfgram_mexFunction, {&in.centers, &in.centers, &in.sigma}},
      {"rbfgradient", rbfgradient_mexFunction,
       {&in.weights, &in.centers, &in.points, &in.count, &in.sigma}},
  };
}

// The kernel itself, called without the frame, in the environment in force.
std::vector<double> kernel_alone(const Inputs& in) {
  const double* w = in.weights.real.data();
  const double* c = in.centers.real.data();
  const int32_t n = static_cast<int32_t>(in.centers.columns);
  std::vector<double> out = {
      rbf::gaussian_kernel(in.pair_x.real.data(), in.pair_y.real.data(), 2, 1.0),
      rbf::gaussian_kernel(in.pair_x.real.data(), in.near_y.real.data(), 2, 1e-310),
      rbf::expansion_value(w, c, 2, n, in.x.real.data(), 1.0),
      rbf::expansion_norm(w, c, 2, n, 1.0)};
  return out;
}

std::string describe(const fp::Environment& e) {
  char text[96];
#if defined(RBF_FP_MXCSR) && defined(RBF_FP_X87_CONTROL)
  std::snprintf(text, sizeof text, "MXCSR 0x%x, x87 control 0x%x", e.mxcsr, e.x87_control);
#elif defined(RBF_FP_MXCSR)
  std::snprintf(text, sizeof text, "MXCSR 0x%x", e.mxcsr);
#elif defined(RBF_FP_FPCR)
  std::snprintf(text, sizeof text, "FPCR 0x%llx, FPSR 0x%llx", static_cast<unsigned long long>(e.fpcr),
                static_cast<unsigned long long>(e.fpsr));
#else
  (void)e;
  std::snprintf(text, sizeof text, "(fenv_t)");
#endif
  return text;
}

// Calls `call` with `before` in force; returns its outcome with the default
// back in force, and the environment the call left in `after`.
Outcome call_in(const fp::Environment& before, const Call& call, fp::Environment* after) {
  const fp::Environment normal = fp::enter_default();
  fp::set(before);
  const Outcome out = testhost::call(call.entry, 1, call.args);
  *after = fp::current();
  fp::set(normal);
  return out;
}

// Each mode changes what the kernel alone gives on these inputs (so the
// comparisons below can fail), yet each of these calls in that mode gives
// the default run's bits and leaves the mode in force as it found it.
TEST(FloatingPointEnvironment, CallsComputeInTheDefaultAndLeaveTheCallers) {
  const Inputs in = make_inputs();
  const std::vector<Call> calls = sensitive_calls(in);
  const fp::Environment normal = fp::default_from(fp::current());
  std::vector<Outcome> wanted;
  fp::Environment after;
  for (const Call& c : calls) {
    wanted.push_back(call_in(normal, c, &after));
    ASSERT_TRUE(wanted.back().ok) << c.what << ": " << wanted.back().message;
  }
  fp::set(normal);
  const std::vector<double> kernel_default = kernel_alone(in);
  int modes_run = 0;
  for (const auto& m : kModes) {
    fp::Environment mode;
    if (!fp::with_mode(m.mode, &mode)) {
      std::printf("[  SKIPPED ] %s: this platform has no such mode\n", m.name);
      continue;
    }
    ++modes_run;
    fp::set(mode);
    const std::vector<double> kernel_in_mode = kernel_alone(in);
    fp::set(normal);
    bool changed = false;
    for (std::size_t k = 0; k < kernel_default.size(); ++k) {
      changed = changed || bits(kernel_default[k]) != bits(kernel_in_mode[k]);
    }
    EXPECT_TRUE(changed) << m.name << " changes none of the kernel's results on these inputs";
    for (std::size_t k = 0; k < calls.size(); ++k) {
      const Outcome out = call_in(mode, calls[k], &after);
      ASSERT_TRUE(out.ok) << m.name << ", " << calls[k].what << ": " << out.message;
      EXPECT_TRUE(fp::same(mode, after))
          << m.name << ", " << calls[k].what << ": set " << describe(mode) << ", left " << describe(after);
      ASSERT_EQ(wanted[k].values.size(), out.values.size());
      for (std::size_t e = 0; e < out.values.size(); ++e) {
        ASSERT_EQ(bits(wanted[k].values[e]), bits(out.values[e]))
            << m.name << ", " << calls[k].what << ", value " << e;
      }
    }
  }
  EXPECT_GE(modes_run, 4);
}

// A call of each declared plug-in over inputs of its valid call's shapes,
// grown: every array forty times its columns, values in [-3, 3], width 0.3,
// so that kernel values span the normal and the subnormal range and sums
// round; the count grown alike.
std::vector<Array> grown_call(const rbf::gateway::Declaration& d, Sampler& sample) {
  std::vector<Array> args = testhost::example_call(d);
  for (int i = 0; i < d.input_count; ++i) {
    Array& a = args[static_cast<std::size_t>(i)];
    switch (d.inputs[i].kind) {
      case rbf::gateway::Kind::array: {
        const std::size_t columns = a.columns * 40;
        std::vector<double> values(a.rows * columns);
        for (double& v : values) v = std::fmax(-3.0, std::fmin(3.0, sample.normal(1.5)));
        a = matrix(a.rows, columns, values);
        break;
      }
      case rbf::gateway::Kind::count: a = scalar(a.real[0] * 40); break;
      case rbf::gateway::Kind::scalar: a = scalar(0.3); break;
    }
  }
  return args;
}

// Every declared plug-in, in every mode, gives the default run's bits and
// leaves the mode as it found it. Built without the switch to the default
// (<name>_unswitched), the same call gives other bits in the rounding modes
// at least, so the comparison can fail (flush-to-zero and
// denormals-are-zero change these sums of normal values only where a
// result is subnormal: the fixtures above hold those).
TEST(FloatingPointEnvironment, EveryDeclaredPluginComputesInTheDefault) {
  Sampler sample(41);
  const fp::Environment normal = fp::default_from(fp::current());
  for (const testhost::PluginRow& row : testhost::kPluginRows) {
    const testhost::Entry unswitched = unswitched_entry(row.name);
    ASSERT_NE(nullptr, unswitched) << row.name << ": no build without the switch";
    const std::vector<Array> args = grown_call(row.declaration, sample);
    const int nlhs = row.declaration.output_count;
    fp::set(normal);
    const Outcome wanted = testhost::call(row.entry, nlhs, testhost::pointers_to(args));
    ASSERT_TRUE(wanted.ok) << row.name << ": " << wanted.message;
    for (const auto& m : kModes) {
      fp::Environment mode;
      if (!fp::with_mode(m.mode, &mode)) continue;
      const testhost::Entry entries[] = {row.entry, unswitched};
      for (const testhost::Entry entry : entries) {
        fp::set(mode);
        const Outcome out = testhost::call(entry, nlhs, testhost::pointers_to(args));
        const fp::Environment after = fp::current();
        fp::set(normal);
        ASSERT_TRUE(out.ok) << row.name << ", " << m.name << ": " << out.message;
        bool same_bits = out.values.size() == wanted.values.size() &&
                         out.second_values.size() == wanted.second_values.size();
        for (std::size_t e = 0; same_bits && e < out.values.size(); ++e) {
          same_bits = bits(out.values[e]) == bits(wanted.values[e]);
        }
        for (std::size_t e = 0; same_bits && e < out.second_values.size(); ++e) {
          same_bits = bits(out.second_values[e]) == bits(wanted.second_values[e]);
        }
        if (entry == row.entry) {
          EXPECT_TRUE(same_bits) << row.name << ", " << m.name << ": other bits than the default run's";
          EXPECT_TRUE(fp::same(mode, after))
              << row.name << ", " << m.name << ": set " << describe(mode) << ", left " << describe(after);
        } else if (m.mode != fp::Mode::flush_to_zero && m.mode != fp::Mode::denormals_are_zero) {
          EXPECT_FALSE(same_bits) << row.name << ", " << m.name
                                  << ": the inputs give the default's bits even without the switch";
        }
      }
    }
  }
  fp::set(normal);
}

// A refusal and an interrupt, wherever it comes, leave the caller's
// environment too: the frame restores it before the host's error call.
TEST(FloatingPointEnvironment, RefusalsAndInterruptsLeaveTheCallers) {
  const Inputs in = make_inputs();
  Sampler sample(5);
  const Array big_centers = matrix(2, 3000, sample.values(6000, 0.0));
  const Array big_weights = row(sample.values(3000, 0.0));
  const Array big_count = scalar(3000), wrong = testhost::of_class("int32", {1.0});
  const Array long_a = matrix(2, 200000, sample.values(400000, 0.0));
  const struct {
    Call call;
    long interrupt_after;  // -1: none
    const char* identifier;
  } cases[] = {
      {{"rbfpair refused", rbfpair_mexFunction, {&wrong, &in.pair_y, &in.sigma}}, -1,
       "rbfpair:invalidType"},
      {{"rbfgram refused", rbfgram_mexFunction, {&in.centers, &in.weights, &in.sigma}}, -1,
       "rbfgram:dimensionMismatch"},
      {{"rbfmagnitude, first question", rbfmagnitude_mexFunction,
        {&big_weights, &big_centers, &big_count, &in.sigma}}, 0, "rbfmagnitude:interrupted"},
      {{"rbfmagnitude, a later question", rbfmagnitude_mexFunction,
        {&big_weights, &big_centers, &big_count, &in.sigma}}, 3, "rbfmagnitude:interrupted"},
      {{"rbfevalpoints, before its result", rbfevalpoints_mexFunction,
        {&in.weights, &in.centers, &in.points, &in.count, &in.sigma}}, 0,
       "rbfevalpoints:interrupted"},
      {{"rbfgram, within a long column", rbfgram_mexFunction, {&long_a, &in.x, &in.sigma}}, 2,
       "rbfgram:interrupted"},
  };
  const fp::Environment normal = fp::default_from(fp::current());
  for (const auto& m : kModes) {
    fp::Environment mode;
    if (!fp::with_mode(m.mode, &mode)) continue;
    for (const auto& c : cases) {
      testhost::interrupt_after(c.interrupt_after);
      fp::Environment after;
      const Outcome out = call_in(mode, c.call, &after);
      EXPECT_EQ(c.identifier, out.identifier) << m.name << ", " << c.call.what << ": " << out.message;
      EXPECT_TRUE(fp::same(mode, after))
          << m.name << ", " << c.call.what << ": set " << describe(mode) << ", left " << describe(after);
    }
  }
  testhost::interrupt_after(-1);
  fp::set(normal);
}

}  // namespace
