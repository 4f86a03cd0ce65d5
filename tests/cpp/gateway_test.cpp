// The five gateways driven through the test host: fixed messages and their
// order, argument roles, the count conversion and cap, and every refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../../gateways/mex_frame.h"
#include "bit_checks.h"
#include "plugins.h"
#include "rbf_build_facts.h"
#include "rbf_kernel.h"
#include "reference.h"
#include "test_host.h"


namespace {

using testhost::Array;
using testhost::call;
using testhost::column;
using testhost::hollow;
using testhost::matrix;
using testhost::Outcome;
using testhost::row;
using testhost::scalar;

// Written as an argument it converts to INT32_MIN as a count, so the tests expect it to select no
// terms rather than as many as there are.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// One more than INT32_MAX (2147483647), the first extent that a 32-bit count cannot hold. The
// shift is done in size_t because 1 << 31 does not fit in a 32-bit int.
const std::size_t k2to31 = std::size_t{1} << 31;

struct Plugin {
  const char* name;
  testhost::Entry entry;
  const testhost::PluginRow& row;
};

// Every declared plug-in, with its entry.
std::vector<Plugin> declared_plugins() {
  std::vector<Plugin> out;
  for (const testhost::PluginRow& row : testhost::kPluginRows) out.push_back({row.name, row.entry, row});
  return out;
}
const std::vector<Plugin> kPlugins = declared_plugins();

namespace g = rbf::gateway;

// An extent of a declared result in the call `args`.
std::size_t extent_in(const g::Extent& e, const std::vector<Array>& args) {
  if (e.of == g::Extent::one_) return 1;
  const Array& a = args[static_cast<std::size_t>(e.input)];
  return e.of == g::Extent::rows_ ? a.rows : a.columns;
}

// Each declaration's valid call gives its declared results, of their
// declared extents, every element written; the result the caller may leave
// off comes only when asked for.
TEST(Declared, TheValidCallGivesTheDeclaredResults) {
  for (const Plugin& p : kPlugins) {
    const g::Declaration& d = p.row.declaration;
    for (int i = 0; i < d.input_count; ++i) {
      EXPECT_TRUE(d.examples[i].given) << p.name << ": no example of '" << d.inputs[i].name << "'";
    }
    const std::vector<Array> args = testhost::example_call(d);
    for (int nlhs = 1; nlhs <= d.output_count; ++nlhs) {
      const Outcome out = call(p.entry, nlhs, testhost::pointers_to(args));
      ASSERT_TRUE(out.ok) << p.name << ": " << out.message;
      const g::Output& first = d.outputs[0];
      EXPECT_EQ(extent_in(first.rows, args), out.rows) << p.name;
      EXPECT_EQ(extent_in(first.columns, args), out.columns) << p.name;
      ASSERT_EQ(out.rows * out.columns, out.values.size()) << p.name;
      for (double v : out.values) EXPECT_NE(testhost::kUninitialisedBits, bits(v)) << p.name;
      if (d.output_count == 2) {
        const g::Output& second = d.outputs[1];
        const bool wanted = nlhs >= 2;
        EXPECT_EQ(wanted ? extent_in(second.rows, args) : 0, out.second_rows) << p.name << " nlhs " << nlhs;
        EXPECT_EQ(wanted ? extent_in(second.columns, args) : 0, out.second_columns) << p.name << " nlhs " << nlhs;
        for (double v : out.second_values) EXPECT_NE(testhost::kUninitialisedBits, bits(v)) << p.name;
      }
    }
  }
}

// In each declared plug-in's valid call, every input of another kind is
// refused as invalidType naming it, but a scalar's numeric or logical
// classes; an empty scalar is emptyScalar. Kinds are checked before any
// step: the last input's kind is refused even where an earlier input would
// fail a step.
TEST(Declared, EveryInputRefusesAnotherKind) {
  const Array wrong_for_all[] = {testhost::of_class("char", {65.0}), testhost::of_class("cell", {}),
                                 testhost::complex_scalar(1.0), testhost::sparse_scalar(1.0),
                                 testhost::of_class("function_handle", {})};
  const Array numeric[] = {testhost::of_class("single", {1.0}), testhost::of_class("int32", {1.0}),
                           testhost::of_class("logical", {1.0})};
  for (const Plugin& p : kPlugins) {
    const g::Declaration& d = p.row.declaration;
    for (int i = 0; i < d.input_count; ++i) {
      const std::string name = d.inputs[i].name;
      const bool is_array = d.inputs[i].kind == g::Kind::array;
      std::vector<Array> args = testhost::example_call(d);
      for (const Array& bad : wrong_for_all) {
        args[static_cast<std::size_t>(i)] = bad;
        const Outcome out = call(p.entry, 1, testhost::pointers_to(args));
        EXPECT_EQ(std::string(p.name) + ":invalidType", out.identifier) << p.name << " " << name << " " << bad.class_name;
        EXPECT_NE(std::string::npos, out.message.find("Argument '" + name + "' must be a real, full " +
                                                        (is_array ? "double array" : "numeric or logical value")))
            << out.message;
      }
      for (const Array& other : numeric) {
        args[static_cast<std::size_t>(i)] = other;
        const Outcome out = call(p.entry, 1, testhost::pointers_to(args));
        if (is_array) {
          EXPECT_EQ(std::string(p.name) + ":invalidType", out.identifier) << p.name << " " << name << " " << other.class_name;
        } else {
          EXPECT_TRUE(out.ok) << p.name << " " << name << " " << other.class_name << ": " << out.message;
        }
      }
      if (!is_array) {
        args[static_cast<std::size_t>(i)] = testhost::with_extents({1, 0, 3});
        const Outcome out = call(p.entry, 1, testhost::pointers_to(args));
        EXPECT_EQ(std::string(p.name) + ":emptyScalar", out.identifier) << p.name << " " << name;
        EXPECT_NE(std::string::npos, out.message.find("Argument '" + name + "' must not be empty; got an array of size 1x0x3."))
            << out.message;
      }
      // Kinds first: a hollow first array (whose steps would refuse it)
      // does not hide the wrong kind of this input.
      args = testhost::example_call(d);
      args[0] = hollow(k2to31, k2to31);
      args[static_cast<std::size_t>(i)] = wrong_for_all[1];
      const Outcome out = call(p.entry, 1, testhost::pointers_to(args));
      EXPECT_EQ(std::string(p.name) + ":invalidType", out.identifier) << p.name << " " << name << ": " << out.message;
    }
  }
}

// Each step of each declaration, broken in its valid call while every step
// before it holds, refuses with the step's reason and names its argument.
TEST(Declared, EachStepRefusesWithItsReason) {
  for (const Plugin& p : kPlugins) {
    const g::Declaration& d = p.row.declaration;
    const std::vector<Array> valid = testhost::example_call(d);
    int count_input = -1;
    for (int i = 0; i < d.input_count; ++i) {
      if (d.inputs[i].kind == g::Kind::count) count_input = i;
    }
    const auto size_of = [&](int input) { return static_cast<std::size_t>(input); };
    for (int k = 0; k < d.check_count; ++k) {
      const g::Check& c = d.checks[k];
      std::vector<Array> args = valid;
      const Array& a = valid[size_of(c.a)];
      const Array* b = c.b == g::none ? nullptr : &valid[size_of(c.b)];
      std::string reason;
      switch (c.step) {
        case g::Step::rows: args[size_of(c.a)] = hollow(k2to31, a.columns); reason = "tooLarge"; break;
        case g::Step::columns: args[size_of(c.a)] = hollow(a.rows, k2to31); reason = "tooLarge"; break;
        case g::Step::elements: args[size_of(c.a)] = hollow(65536, 32768); reason = "tooLarge"; break;
        case g::Step::same_rows: args[size_of(c.a)] = matrix(b->rows + 1, a.columns); reason = "dimensionMismatch"; break;
        case g::Step::same_columns: args[size_of(c.a)] = matrix(a.rows, b->columns + 1); reason = "dimensionMismatch"; break;
        case g::Step::holds_rows:
        case g::Step::holds_rows_with_terms:
          args[size_of(c.a)] = c.a == c.b ? matrix(a.rows, 0) : row(std::vector<double>(b->rows - 1, 0.5));
          reason = "tooShort";
          break;
        case g::Step::terms_capped: continue;  // no refusal of its own
        case g::Step::terms_at_most: args[size_of(c.a)] = scalar(static_cast<double>(b->columns) + 1); reason = "countTooLarge"; break;
        case g::Step::holds_terms: {
          ASSERT_GE(count_input, 0) << p.name << ": holds_terms without a count";
          const double terms = valid[size_of(count_input)].real[0];
          args[size_of(c.a)] = row(std::vector<double>(static_cast<std::size_t>(terms) - 1, 0.5));
          reason = "tooShort";
          break;
        }
      }
      const Outcome out = call(p.entry, 1, testhost::pointers_to(args));
      EXPECT_EQ(std::string(p.name) + ":" + reason, out.identifier)
          << p.name << ", step " << k << " on '" << d.inputs[c.a].name << "': " << out.message;
      EXPECT_NE(std::string::npos, out.message.find(std::string("'") + d.inputs[c.a].name + "'")) << out.message;
    }
  }
}

// Makes 7 x 4 = 28 calls to each plug-in. A call with permitted counts must also succeed, which
// holds because the one filler serves in each role: a 1x1 weight, center and point, a count of 1,
// a sigma of 1.
TEST(Frame, ArityMessagesComeFirstAndInOrder) {
  const Array filler = scalar(1.0);
  for (const Plugin& p : kPlugins) {
    for (int nrhs = 0; nrhs <= 6; ++nrhs) {
      for (int nlhs = 0; nlhs <= 3; ++nlhs) {
        // The same filler pointer is repeated nrhs times; for nrhs = 0 the vector is empty.
        const std::vector<const Array*> args(nrhs, &filler);
        const Outcome out = call(p.entry, nlhs, args);
        const bool arity_ok = p.row.arity_ok(nlhs, nrhs);
        EXPECT_EQ(arity_ok, out.ok) << p.name << " nlhs=" << nlhs << " nrhs=" << nrhs;
        if (arity_ok) continue;
        // Only nrhs is passed to arity_message, so the text expected for a given number of inputs
        // cannot depend on how many outputs were asked for, even when both counts are wrong.
        EXPECT_EQ(p.row.arity_message(nrhs), out.message)
            << p.name << " nlhs=" << nlhs << " nrhs=" << nrhs;
        // mexErrMsgTxt raises an error with text alone, unlike the later refusals, which carry an
        // identifier such as "rbfpair:invalidType".
        EXPECT_EQ("", out.identifier);
        // No argument is touched before both checks passed.
        ASSERT_EQ(1u, out.accesses.size()) << p.name;
        EXPECT_EQ("mexErrMsgTxt", out.accesses[0].function);
      }
    }
  }
}

TEST(Frame, CountFromScalar) {
  const struct {
    double in;
    int32_t out;
  } cases[] = {
      {2.9, 2},          {-0.7, 0},           {-3.0, -3},           {0.0, 0},
      {2147483647.9, 2147483647}, {2147483648.0 - 0.1, 2147483647},
      {-2147483648.0, INT32_MIN}, {-2147483648.9, INT32_MIN},
      {2147483648.0, INT32_MIN},  {-2147483649.0, INT32_MIN},
      {1e10, INT32_MIN}, {-1e10, INT32_MIN},  {kNaN, INT32_MIN},    {kInf, INT32_MIN},
      {-kInf, INT32_MIN}, {4.9e-324, 0},
  };
  // The input is printed on failure because several rows share the output INT32_MIN.
  for (const auto& c : cases) {
    EXPECT_EQ(c.out, rbf::gateway::count_from_scalar(c.in)) << c.in;
  }
}

// Distinct random arguments, so a swapped role changes the result.
TEST(Gateways, ArgumentsTakeTheirRoles) {
  Sampler sample(3);
  // Each tally is called on the expected value inside the comparison and hands it on, so it sees
  // exactly what was compared. The checks after the loop use the tallies to reject a run in which
  // too few of those values were numbers.
  NumberTally pairs, values, norms;
  for (int trial = 0; trial < 50; ++trial) {
    // The lower bounds of zero bring in points without coordinates and center matrices without
    // columns, which must go through the same path as ordinary shapes.
    const int32_t d = sample.uniform(0, 9);
    const int32_t columns = sample.uniform(0, 12);
    const Array centers = matrix(d, columns, sample.values(static_cast<std::size_t>(d) * columns, 0.01));
    // Two weights more than there are columns, and below three more values in y than x has rows.
    // The reference loops stop at n and d, so a gateway that took a length from the wrong argument
    // would read the surplus and give a different value.
    const Array weights = row(sample.values(columns + 2, 0.01));
    const Array x = column(sample.values(d, 0.01));
    const Array y = matrix(1, d + 3, sample.values(d + 3, 0.01));
    const double sigma = sample.sigma(0.1);
    // The half makes truncation matter, and the range runs past both ends. With 4 columns, 7.5
    // converts to 7 and is capped to 4, 2.5 gives 2, and -1.5 gives -1, which means no terms.
    const double count = sample.uniform(-2, columns + 3) + 0.5;
    const int32_t n_eval = std::min<int32_t>(rbf::gateway::count_from_scalar(count), columns);
    // rbfmagnitude refuses a count above the number of columns instead of capping it, so the
    // capped value is worked out here and passed in place of count. It can still be negative, in
    // which case the norm has no terms.
    const int32_t n_norm = std::min<int32_t>(rbf::gateway::count_from_scalar(count), columns);

    // x is a column and y a 1 x (d + 3) row: the dimension comes from the rows of x, and y is read
    // simply as a run of values.
    Outcome out = call(rbfpair_mexFunction, 1, {x, y, scalar(sigma)});
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_SAME_BITS(pairs(reference::gaussian_kernel(x.real.data(), y.real.data(), d, sigma)), out.value);

    // The raw count goes in here, so this call also exercises rbfeval's own conversion and cap
    // against n_eval.
    out = call(rbfeval_mexFunction, 1, {weights, centers, x, scalar(count), scalar(sigma)});
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_SAME_BITS(values(reference::expansion_value(weights.real.data(), centers.real.data(), d,
                                                       n_eval, x.real.data(), sigma)),
                     out.value);

    out = call(rbfmagnitude_mexFunction, 1, {weights, centers, scalar(n_norm), scalar(sigma)});
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_SAME_BITS(norms(reference::expansion_norm(weights.real.data(), centers.real.data(), d,
                                                     n_norm, sigma)),
                     out.value);
  }
  // Two sides that agree only on NaN would say little about argument roles, so the share of real
  // numbers is checked for each of the three plug-ins separately.
  EXPECT_MOSTLY_NUMBERS(pairs);
  EXPECT_MOSTLY_NUMBERS(values);
  EXPECT_MOSTLY_NUMBERS(norms);
}

TEST(Gateways, ShapesThatSetTheDimension) {
  // A 1x5 x has d = 1: only the first elements of x and y count.
  Outcome out = call(rbfpair_mexFunction, 1, {row({0, 9, 9, 9, 9}), row({2, 7}), scalar(1.0)});
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(bits(runtime_exp(-4.0)), bits(out.value));

  // x with no rows: kernel 1; the worked example; only sigma's first element counts.
  out = call(rbfpair_mexFunction, 1, {matrix(0, 3), matrix(0, 0), scalar(2.0)});
  EXPECT_EQ(bits(1.0), bits(out.value));
  // The squared distance is 3^2 + 4^2 = 25 and sigma^2 is 25, hence exp(-1). The 0 and NaN after
  // the 5 would show up in the value if sigma's other elements took part.
  out = call(rbfpair_mexFunction, 1, {column({0, 0}), column({3, 4}), row({5, 0, kNaN})});
  EXPECT_EQ(bits(runtime_exp(-1.0)), bits(out.value));

  // Logical and integer classes are accepted as scalars.
  Array logical_count = testhost::of_class("logical", {1.0});
  // One term: the norm is the square root of (-2.5)^2 times a kernel value of 1, so 2.5 with the
  // sign gone. A logical true counts as one term.
  out = call(rbfmagnitude_mexFunction, 1, {row({-2.5}), column({1, 2}), logical_count, scalar(1)});
  EXPECT_EQ(bits(2.5), bits(out.value));
}

TEST(Gateways, EvalCountIsConvertedAndCapped) {
  // Centers and x are all zeros, so each kernel value is 1 and the result is a plain sum of
  // weights. The powers of ten show which terms were taken: 11 means the first two, 111 all three.
  const Array weights = row({1, 10, 100});
  const Array centers = matrix(2, 3, {0, 0, 0, 0, 0, 0});
  const Array x = column({0, 0});
  // The cap applies after conversion. 1e6 and 2147483647 convert as they are and are capped to 3
  // terms, whereas 3e9 and infinity do not fit, become INT32_MIN and so give no terms at all.
  const struct {
    double count;
    double expected;
  } cases[] = {{3.0, 111}, {1e6, 111}, {2147483647.0, 111}, {2.5, 11}, {1.0, 1},
               {0.0, 0},  {-4.0, 0},  {kNaN, 0},   {kInf, 0},  {-kInf, 0}, {3e9, 0}};
  for (const auto& c : cases) {
    const Outcome out = call(rbfeval_mexFunction, 1, {weights, centers, x, scalar(c.count), scalar(1.0)});
    ASSERT_TRUE(out.ok) << c.count << ": " << out.message;
    EXPECT_EQ(bits(c.expected), bits(out.value)) << c.count;
  }
  // No columns: nothing is summed whatever the count; no rows: sum of weights.
  Outcome out = call(rbfeval_mexFunction, 1, {matrix(0, 0), matrix(4, 0), matrix(0, 0), scalar(5), scalar(1)});
  EXPECT_EQ(bits(0.0), bits(out.value));
  // Without coordinates each squared distance is 0 and each kernel value 1, so a count of 2 gives
  // 1 + 10 = 11 whatever sigma is, as long as it is not zero or NaN.
  out = call(rbfeval_mexFunction, 1, {weights, matrix(0, 3), matrix(0, 0), scalar(2), scalar(3)});
  EXPECT_EQ(bits(11.0), bits(out.value));
}

TEST(Gateways, MagnitudeCountIsConvertedNotCapped) {
  // The centers are so far apart that a cross term is exp(-1e20), which underflows to 0. The norm
  // is then the root of the summed squares: 2.7 converts to 2 terms and sqrt(9 + 16) = 5. Using
  // the third weight would give a value above 100.
  const Array weights = row({3, 4, 100});
  const Array centers = matrix(1, 3, {0, 1e10, 2e10});
  // 3e9 and infinity are not refused as too large a count: they convert to INT32_MIN first, and a
  // negative count means an empty sum. The refusal is for counts that fit in 32 bits and exceed
  // the columns, which is tested in refusals().
  const struct {
    double count;
    double expected;
  } cases[] = {{2.7, 5}, {1, 3}, {0, 0}, {-1, 0}, {kNaN, 0}, {-kInf, 0}, {kInf, 0}, {3e9, 0}};
  for (const auto& c : cases) {
    const Outcome out = call(rbfmagnitude_mexFunction, 1, {weights, centers, scalar(c.count), scalar(1.0)});
    ASSERT_TRUE(out.ok) << c.count << ": " << out.message;
    EXPECT_EQ(bits(c.expected), bits(out.value)) << c.count;
  }
}

struct Refusal {
  std::string what;
  testhost::Entry entry;
  std::vector<Array> args;
  std::string identifier;
  std::string message_part;  // the message names the argument
};

std::vector<Refusal> refusals() {
  const Array ok = scalar(1.0);
  const Array c23 = matrix(2, 3);
  const Array w3 = row({1, 2, 3});
  const Array x2 = column({1, 2});
  Array single = testhost::of_class("single", {1.0});
  Array int32 = testhost::of_class("int32", {1.0});
  Array chars = testhost::of_class("char", {65.0});
  Array cell = testhost::of_class("cell", {});
  Array handle = testhost::of_class("function_handle", {});
  Array logical = testhost::of_class("logical", {1.0});
  Array sparse = testhost::sparse_scalar(1.0);
  Array cplx = testhost::complex_scalar(1.0);
  Array sparse_complex = cplx;
  sparse_complex.sparse = true;
  // Longer than any fixed buffer a message might be formatted in.
  const std::string long_class = "a.package." + std::string(300, 'q') + ".Name";
  Array long_named = testhost::of_class(long_class, {});
  std::vector<std::size_t> many_extents(40, 1);
  many_extents[0] = 0;
  std::vector<Refusal> table = {
      // Array arguments must be real, full double.
      {"single x", rbfpair_mexFunction, {single, ok, ok}, "rbfpair:invalidType", "'x'"},
      {"int32 y", rbfpair_mexFunction, {ok, int32, ok}, "rbfpair:invalidType", "'y'"},
      {"logical weights", rbfeval_mexFunction, {logical, c23, x2, ok, ok}, "rbfeval:invalidType", "'weights'"},
      {"sparse centers", rbfeval_mexFunction, {w3, sparse, x2, ok, ok}, "rbfeval:invalidType", "'centers'"},
      {"complex x", rbfeval_mexFunction, {w3, c23, cplx, ok, ok}, "rbfeval:invalidType", "'x'"},
      {"cell centers", rbfmagnitude_mexFunction, {w3, cell, ok, ok}, "rbfmagnitude:invalidType", "'centers'"},
      {"char weights", rbfmagnitude_mexFunction, {chars, c23, ok, ok}, "rbfmagnitude:invalidType", "'weights'"},
      {"class named", rbfpair_mexFunction, {int32, ok, ok}, "rbfpair:invalidType",
       "Argument 'x' must be a real, full double array; got an array of class 'int32'."},
      {"sparse complex kind", rbfpair_mexFunction, {ok, sparse_complex, ok}, "rbfpair:invalidType",
       "Argument 'y' must be a real, full double array; got a sparse complex array of class 'double'."},
      {"complex kind", rbfeval_mexFunction, {w3, c23, x2, ok, cplx}, "rbfeval:invalidType",
       "Argument 'sigma' must be a real, full numeric or logical value; got a complex array of class 'double'."},
      {"long class name whole", rbfeval_mexFunction, {w3, long_named, x2, ok, ok}, "rbfeval:invalidType",
       "Argument 'centers' must be a real, full double array; got an array of class '" + long_class + "'."},
      // Scalars must be real, full, numeric or logical, and not empty.
      {"char sigma", rbfpair_mexFunction, {x2, x2, chars}, "rbfpair:invalidType", "'sigma'"},
      {"complex sigma", rbfpair_mexFunction, {x2, x2, cplx}, "rbfpair:invalidType", "'sigma'"},
      {"handle count", rbfeval_mexFunction, {w3, c23, x2, handle, ok}, "rbfeval:invalidType", "'count'"},
      {"sparse count", rbfmagnitude_mexFunction, {w3, c23, sparse, ok}, "rbfmagnitude:invalidType", "'count'"},
      {"long class name sigma", rbfpair_mexFunction, {x2, x2, long_named}, "rbfpair:invalidType",
       "numeric or logical value; got an array of class '" + long_class + "'."},
      {"empty sigma", rbfpair_mexFunction, {x2, x2, matrix(0, 0)}, "rbfpair:emptyScalar", "'sigma'"},
      {"empty count", rbfeval_mexFunction, {w3, c23, x2, matrix(1, 0), ok}, "rbfeval:emptyScalar", "'count'"},
      {"empty sigma", rbfmagnitude_mexFunction, {w3, c23, ok, matrix(0, 3)}, "rbfmagnitude:emptyScalar", "'sigma'"},
      {"0x3x2 sigma", rbfpair_mexFunction, {x2, x2, testhost::with_extents({0, 3, 2})}, "rbfpair:emptyScalar",
       "Argument 'sigma' must not be empty; got an array of size 0x3x2."},
      {"1x0x3 count", rbfeval_mexFunction, {w3, c23, x2, testhost::with_extents({1, 0, 3}), ok}, "rbfeval:emptyScalar",
       "Argument 'count' must not be empty; got an array of size 1x0x3."},
      {"2^31 x 0 sigma", rbfmagnitude_mexFunction, {w3, c23, ok, hollow(k2to31, 0)}, "rbfmagnitude:emptyScalar",
       "got an array of size 2147483648x0."},
      {"40 extents", rbfpair_mexFunction, {x2, x2, testhost::with_extents(many_extents)}, "rbfpair:emptyScalar",
       "got an array of size 0x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x...."},
      // Arrays shorter than what the call reads.
      {"short y", rbfpair_mexFunction, {x2, row({1}), ok}, "rbfpair:tooShort", "'y'"},
      {"no y for one row", rbfpair_mexFunction, {column({1}), matrix(0, 0), ok}, "rbfpair:tooShort",
       "Argument 'y' must hold at least 1 value (the row count of 'x'); got 0."},
      {"two values short", rbfpair_mexFunction, {column({1, 2, 3}), row({1}), ok}, "rbfpair:tooShort",
       "Argument 'y' must hold at least 3 values (the row count of 'x'); got 1."},
      {"x with rows, no columns", rbfpair_mexFunction, {matrix(2, 0), x2, ok}, "rbfpair:tooShort", "'x'"},
      {"short x", rbfeval_mexFunction, {w3, c23, row({1}), ok, ok}, "rbfeval:tooShort", "'x'"},
      {"short weights", rbfeval_mexFunction, {row({1}), c23, x2, scalar(2), ok}, "rbfeval:tooShort", "'weights'"},
      {"short weights", rbfmagnitude_mexFunction, {row({1}), c23, scalar(2), ok}, "rbfmagnitude:tooShort", "'weights'"},
      {"count beyond columns", rbfmagnitude_mexFunction, {w3, matrix(2, 2), scalar(3), ok}, "rbfmagnitude:countTooLarge", "'count'"},
      {"one term, no columns", rbfmagnitude_mexFunction, {w3, matrix(2, 0), scalar(1), ok}, "rbfmagnitude:countTooLarge",
       "Argument 'count' asks for 1 term but 'centers' has 0 columns."},
      {"two terms, one column", rbfmagnitude_mexFunction, {w3, matrix(2, 1), scalar(2), ok}, "rbfmagnitude:countTooLarge",
       "Argument 'count' asks for 2 terms but 'centers' has 1 column."},
      // Extents beyond the 32-bit counts, with no data behind them.
      {"2^31 rows of x", rbfpair_mexFunction, {hollow(k2to31, 1), hollow(k2to31, 1), ok}, "rbfpair:tooLarge", "'x'"},
      {"2^31 rows of centers", rbfeval_mexFunction, {w3, hollow(k2to31, 0), x2, ok, ok}, "rbfeval:tooLarge", "'centers'"},
      {"2^31 columns of centers", rbfeval_mexFunction, {w3, hollow(0, k2to31), x2, ok, ok}, "rbfeval:tooLarge", "'centers'"},
      {"2^31 elements of centers", rbfeval_mexFunction, {w3, hollow(65536, 32768), x2, ok, ok}, "rbfeval:tooLarge", "'centers'"},
      {"2^31 rows of centers", rbfmagnitude_mexFunction, {w3, hollow(k2to31, 2), ok, ok}, "rbfmagnitude:tooLarge", "'centers'"},
      {"2^31 columns of centers", rbfmagnitude_mexFunction, {w3, hollow(1, k2to31), ok, ok}, "rbfmagnitude:tooLarge", "'centers'"},
      {"2^31 elements of centers", rbfmagnitude_mexFunction, {w3, hollow(2, 1u << 30), ok, ok}, "rbfmagnitude:tooLarge", "'centers'"},
      // rbfgram: A and B matrices of the same rows, sigma as in rbfpair.
      {"single A", rbfgram_mexFunction, {single, c23, ok}, "rbfgram:invalidType", "Argument 'A' must be a real, full double array; got an array of class 'single'."},
      {"sparse A", rbfgram_mexFunction, {sparse, c23, ok}, "rbfgram:invalidType", "'A'"},
      {"int32 B", rbfgram_mexFunction, {c23, int32, ok}, "rbfgram:invalidType", "'B'"},
      {"complex B", rbfgram_mexFunction, {c23, cplx, ok}, "rbfgram:invalidType", "got a complex array of class 'double'."},
      {"cell sigma", rbfgram_mexFunction, {c23, c23, cell}, "rbfgram:invalidType", "'sigma'"},
      {"handle sigma", rbfgram_mexFunction, {c23, c23, handle}, "rbfgram:invalidType", "'sigma'"},
      {"empty sigma", rbfgram_mexFunction, {c23, c23, matrix(0, 3)}, "rbfgram:emptyScalar", "Argument 'sigma' must not be empty; got an array of size 0x3."},
      {"B of 3 rows, A 2", rbfgram_mexFunction, {c23, matrix(3, 2), ok}, "rbfgram:dimensionMismatch", "Argument 'B' must have 2 rows, the row count of 'A'; got 3 rows."},
      {"B as a row", rbfgram_mexFunction, {c23, row({1, 2}), ok}, "rbfgram:dimensionMismatch", "'B' must have 2 rows, the row count of 'A'; got 1 row."},
      {"B with rows, A none", rbfgram_mexFunction, {matrix(0, 3), x2, ok}, "rbfgram:dimensionMismatch", "must have 0 rows, the row count of 'A'; got 2 rows."},
      {"2^31 rows of B", rbfgram_mexFunction, {c23, hollow(k2to31, 1), ok}, "rbfgram:dimensionMismatch", "got 2147483648 rows"},
      {"2^31 rows of A", rbfgram_mexFunction, {hollow(k2to31, 0), c23, ok}, "rbfgram:tooLarge", "Argument 'A' has 2147483648 rows"},
      {"2^31 columns of A", rbfgram_mexFunction, {hollow(0, k2to31), matrix(0, 1), ok}, "rbfgram:tooLarge", "Argument 'A' has 2147483648 columns"},
      {"2^31 columns of B", rbfgram_mexFunction, {c23, hollow(2, k2to31), ok}, "rbfgram:tooLarge", "Argument 'B' has 2147483648 columns"},
      {"types before sizes", rbfgram_mexFunction, {hollow(k2to31, 0), c23, chars}, "rbfgram:invalidType", "'sigma'"},
  };
  // rbfevalpoints and rbfgradient: rbfeval's checks in its order, X a matrix
  // with the rows of centers; each refusal of the one holds for the other.
  const struct {
    const char* what;
    std::vector<Array> args;
    const char* reason;
    std::string message_part;
  } at_points[] = {
      {"logical weights", {logical, c23, x2, ok, ok}, "invalidType", "'weights'"},
      {"single centers", {w3, single, x2, ok, ok}, "invalidType", "'centers'"},
      {"complex X", {w3, c23, cplx, ok, ok}, "invalidType", "Argument 'X' must be a real, full double array; got a complex array of class 'double'."},
      {"sparse X", {w3, c23, sparse, ok, ok}, "invalidType", "'X'"},
      {"cell count", {w3, c23, x2, cell, ok}, "invalidType", "'count'"},
      {"char sigma", {w3, c23, x2, ok, chars}, "invalidType", "'sigma'"},
      {"empty count", {w3, c23, x2, matrix(0, 1), ok}, "emptyScalar", "'count'"},
      {"empty sigma", {w3, c23, x2, ok, matrix(2, 0)}, "emptyScalar", "'sigma'"},
      {"transposed X", {w3, c23, matrix(4, 2), ok, ok}, "dimensionMismatch", "'X' must have 2 rows, the row count of 'centers'; got 4 rows."},
      {"X as a row", {w3, c23, row({1, 2}), ok, ok}, "dimensionMismatch", "'X' must have 2 rows, the row count of 'centers'; got 1 row."},
      {"X of 2 rows, centers 1", {w3, matrix(1, 3), x2, ok, ok}, "dimensionMismatch", "'X' must have 1 row, the row count of 'centers'; got 2 rows."},
      {"X with rows, centers none", {w3, matrix(0, 3), x2, scalar(0), ok}, "dimensionMismatch", "got 2 rows"},
      {"short weights", {row({1}), c23, x2, scalar(2), ok}, "tooShort", "'weights'"},
      {"2^31 rows of X", {w3, c23, hollow(k2to31, 1), ok, ok}, "dimensionMismatch", "got 2147483648 rows"},
      {"2^31 columns of X", {w3, c23, hollow(2, k2to31), ok, ok}, "tooLarge", "'X'"},
      {"2^31 columns of centers", {w3, hollow(0, k2to31), hollow(0, 1), ok, ok}, "tooLarge", "'centers'"},
      {"2^31 elements of centers", {w3, hollow(65536, 32768), x2, ok, ok}, "tooLarge", "'centers'"},
      {"types before sizes", {w3, hollow(65536, 32768), x2, ok, chars}, "invalidType", "'sigma'"},
  };
  const struct {
    std::string name;
    testhost::Entry entry;
  } at_points_plugins[] = {{"rbfevalpoints", rbfevalpoints_mexFunction}, {"rbfgradient", rbfgradient_mexFunction}};
  for (const auto& p : at_points_plugins) {
    for (const auto& r : at_points) {
      table.push_back({p.name + ": " + r.what, p.entry, r.args, p.name + ":" + r.reason, r.message_part});
    }
  }
  return table;
}

TEST(Gateways, RefusalsNameTheArgument) {
  // The temporary vector lives until the loop ends, so the pointers taken into r.args below stay
  // valid during the call.
  for (const Refusal& r : refusals()) {
    std::vector<const Array*> args;
    for (const Array& a : r.args) args.push_back(&a);
    const Outcome out = call(r.entry, 1, args);
    EXPECT_FALSE(out.ok) << r.what;
    EXPECT_EQ(r.identifier, out.identifier) << r.what << ": " << out.message;
    // The whole message is printed on a mismatch, since a search for a part would otherwise not
    // show what was said instead.
    EXPECT_NE(std::string::npos, out.message.find(r.message_part)) << r.what << ": " << out.message;
  }
}

// Short arrays are fine when nothing is read from them.
TEST(Gateways, NothingReadNothingRequired) {
  const Array empty = matrix(0, 0);
  // The centers have 3 rows and 4 columns, yet empty weights and an empty x pass: length checks
  // use the number of terms that will be read, here 0.
  Outcome out = call(rbfeval_mexFunction, 1, {empty, matrix(3, 4), empty, scalar(0), scalar(1)});
  EXPECT_TRUE(out.ok) << out.message;
  EXPECT_EQ(bits(0.0), bits(out.value));
  // A negative count behaves as no terms, so it neither needs weights nor trips the comparison
  // with the number of columns.
  out = call(rbfmagnitude_mexFunction, 1, {empty, matrix(3, 4), scalar(-2), scalar(1)});
  EXPECT_TRUE(out.ok) << out.message;
  EXPECT_EQ(bits(0.0), bits(out.value));
  // Huge weights or y extents are no limit; only the values read must exist.
  out = call(rbfeval_mexFunction, 1, {row({2}), matrix(1, 1, {0}), column({0}), scalar(1), scalar(1)});
  EXPECT_EQ(bits(2.0), bits(out.value));
}

// A random call of rbfevalpoints or rbfgradient: up to 9 rows, 20 columns of
// centers (some spare) and 6 points; on odd trials specials in every
// argument; weights as a row or a column; every fifth count one that the
// conversion truncates, caps or turns to 0, the others around the columns.
struct PointsCase {
  int32_t d, columns, m;
  Array centers, weights, points, count, sigma;
  std::vector<const Array*> args() const { return {&weights, &centers, &points, &count, &sigma}; }
};

PointsCase random_points_case(Sampler& sample, int trial) {
  const double counts[] = {2.5, -1, kNaN, 3e9, -kInf, kInf, 2147483647.0, 0.0};
  PointsCase c;
  c.d = sample.uniform(0, 9);
  c.columns = sample.uniform(0, 20);
  c.m = sample.uniform(0, 6);
  const double rate = trial % 2 ? 0.03 : 0.0;
  c.centers = matrix(c.d, c.columns, sample.values(static_cast<std::size_t>(c.d) * c.columns, rate));
  c.weights = trial % 3 ? row(sample.values(c.columns, rate)) : column(sample.values(c.columns, rate));
  c.points = matrix(c.d, c.m, sample.values(static_cast<std::size_t>(c.d) * c.m, rate));
  c.count = scalar(trial % 5 == 0 ? counts[trial / 5 % 8] : sample.uniform(-1, c.columns + 2) + 0.5);
  c.sigma = scalar(sample.sigma(rate));
  return c;
}

// Every value of rbfevalpoints is rbfeval's for that column of X, through
// both gateways: counts converted and capped alike, spare columns, weights
// of any shape, specials in every argument.
TEST(Gateways, PointsAreRbfevalColumnByColumn) {
  Sampler sample(21);
  int numbers = 0, compared = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const PointsCase c = random_points_case(sample, trial);
    const int32_t d = c.d, m = c.m;
    const Outcome out = call(rbfevalpoints_mexFunction, 1, c.args());
    ASSERT_TRUE(out.ok) << out.message;
    ASSERT_EQ(1u, out.rows);
    ASSERT_EQ(static_cast<std::size_t>(m), out.columns);
    for (int32_t j = 0; j < m; ++j) {
      const Array x = column(std::vector<double>(c.points.real.begin() + static_cast<std::size_t>(j) * d,
                                                 c.points.real.begin() + static_cast<std::size_t>(j + 1) * d));
      const Outcome one = call(rbfeval_mexFunction, 1, {&c.weights, &c.centers, &x, &c.count, &c.sigma});
      ASSERT_TRUE(one.ok) << one.message;
      ASSERT_EQ(bits(one.value), bits(out.values[j])) << "trial " << trial << ", point " << j;
      numbers += !std::isnan(one.value) && one.value != 0.0;
      ++compared;
    }
  }
  EXPECT_GT(numbers, compared / 2);  // mostly values of terms, not NaN or no terms
}

TEST(Gateways, PointsShapes) {
  const Array weights = row({2, 3});
  const Array centers = matrix(1, 2, {0, 1});
  // The worked example at three points; no points gives a 1x0 row.
  Outcome out = call(rbfevalpoints_mexFunction, 1, {weights, centers, row({1, 0, 0.5}), scalar(2), scalar(1)});
  ASSERT_TRUE(out.ok) << out.message;
  ASSERT_EQ(3u, out.columns);
  EXPECT_EQ(bits(runtime_exp(-1.0) * 2 + 3), bits(out.values[0]));
  EXPECT_EQ(bits(2 + runtime_exp(-1.0) * 3), bits(out.values[1]));
  out = call(rbfevalpoints_mexFunction, 1, {weights, centers, matrix(1, 0), scalar(2), scalar(1)});
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(1u, out.rows);
  EXPECT_EQ(0u, out.columns);
  // No rows: each value is the sum of the weights in use.
  out = call(rbfevalpoints_mexFunction, 1, {row({1, 2, 4}), matrix(0, 3), matrix(0, 2), scalar(3), scalar(2)});
  ASSERT_EQ(2u, out.columns);
  EXPECT_EQ(bits(7.0), bits(out.values[0]));
  EXPECT_EQ(bits(7.0), bits(out.values[1]));
  // X of 2^31 elements (65536 x 32768) is no limit: with no terms nothing is
  // read from it (it holds no data here) and every value is +0.
  out = call(rbfevalpoints_mexFunction, 1, {matrix(0, 0), matrix(65536, 1), hollow(65536, 32768), scalar(0), scalar(1)});
  ASSERT_TRUE(out.ok) << out.message;
  ASSERT_EQ(32768u, out.columns);
  for (double v : out.values) ASSERT_EQ(bits(0.0), bits(v));
}

// rbfgradient through the gateway: G (d x m) the reference loops' gradient
// at each column of X, and F, where asked for, rbfevalpoints' values; counts
// converted and capped as rbfevalpoints does, weights of any shape,
// specials in every argument.
TEST(Gateways, GradientIsTheReferenceAndItsValuesRbfevalpoints) {
  Sampler sample(25);
  NumberTally gradients;
  for (int trial = 0; trial < 200; ++trial) {
    const PointsCase c = random_points_case(sample, trial);
    const int32_t d = c.d, m = c.m;
    const std::vector<const Array*> args = c.args();
    const Outcome both = call(rbfgradient_mexFunction, 2, args);
    ASSERT_TRUE(both.ok) << both.message;
    ASSERT_EQ(static_cast<std::size_t>(d), both.rows);
    ASSERT_EQ(static_cast<std::size_t>(m), both.columns);
    const Outcome values = call(rbfevalpoints_mexFunction, 1, args);
    ASSERT_TRUE(values.ok) << values.message;
    ASSERT_EQ(1u, both.second_rows);
    ASSERT_EQ(static_cast<std::size_t>(m), both.second_columns);
    for (int32_t j = 0; j < m; ++j) {
      ASSERT_EQ(bits(values.values[j]), bits(both.second_values[j])) << "trial " << trial << ", F(" << j << ")";
    }
    const Outcome alone = call(rbfgradient_mexFunction, 1, args);
    ASSERT_TRUE(alone.ok) << alone.message;
    ASSERT_EQ(both.values.size(), alone.values.size());
    const int32_t n = std::max(0, std::min(rbf::gateway::count_from_scalar(c.count.real[0]), c.columns));
    std::vector<double> want(d > 0 ? d : 0);
    for (int32_t j = 0; j < m; ++j) {
      double value;
      reference::expansion_gradient(c.weights.real.data(), c.centers.real.data(), d, n,
                                    c.points.real.data() + static_cast<std::size_t>(j) * d,
                                    c.sigma.real[0], want.data(), &value);
      for (int32_t r = 0; r < d; ++r) {
        const std::size_t e = static_cast<std::size_t>(j) * d + r;
        ASSERT_EQ(bits(gradients(want[r])), bits(both.values[e])) << "trial " << trial << ", G(" << r << ", " << j << ")";
        ASSERT_EQ(bits(both.values[e]), bits(alone.values[e])) << "trial " << trial << ", one output";
      }
    }
  }
  EXPECT_MOSTLY_NUMBERS(gradients);
}

TEST(Gateways, GradientShapes) {
  // f(x) = 2 k(0, x) + 3 k(1, x), sigma 1: f'(x) = 2 * (2 k(0, x) (0 - x) + 3 k(1, x) (1 - x)).
  const Array weights = row({2, 3});
  const Array centers = matrix(1, 2, {0, 1});
  // At x = 1 the second term vanishes because 1 - x is 0, leaving 2 * 2 exp(-1) * (0 - 1), about
  // -1.47. At x = 0 the first vanishes, leaving 2 * 3 exp(-1) * 1, about 2.21. The opposite signs
  // catch a reversed difference.
  Outcome out = call(rbfgradient_mexFunction, 2, {weights, centers, row({1, 0}), scalar(2), scalar(1)});
  ASSERT_TRUE(out.ok) << out.message;
  ASSERT_EQ(1u, out.rows);
  ASSERT_EQ(2u, out.columns);
  EXPECT_EQ(bits(2.0 * ((runtime_exp(-1.0) * 2) * -1.0)), bits(out.values[0]));
  EXPECT_EQ(bits(2.0 * ((runtime_exp(-1.0) * 3) * 1.0)), bits(out.values[1]));
  EXPECT_EQ(bits(runtime_exp(-1.0) * 2 + 3), bits(out.second_values[0]));
  // No points: d x 0 and 1 x 0. No rows: 0 x m, F the sum of the weights.
  out = call(rbfgradient_mexFunction, 2, {weights, centers, matrix(1, 0), scalar(2), scalar(1)});
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(1u, out.rows);
  EXPECT_EQ(0u, out.columns);
  EXPECT_EQ(0u, out.second_columns);
  // G has no elements here but must still report two columns, one for each point, while F holds 1
  // + 2 + 4 = 7 for each.
  out = call(rbfgradient_mexFunction, 2, {row({1, 2, 4}), matrix(0, 3), matrix(0, 2), scalar(3), scalar(2)});
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(0u, out.rows);
  EXPECT_EQ(2u, out.columns);
  ASSERT_EQ(2u, out.second_columns);
  EXPECT_EQ(bits(7.0), bits(out.second_values[1]));
  // No terms: all +0 whatever sigma (0/0 is not formed), X not read.
  out = call(rbfgradient_mexFunction, 2, {matrix(0, 0), matrix(300, 1), hollow(300, 3), scalar(0), scalar(0)});
  ASSERT_TRUE(out.ok) << out.message;
  ASSERT_EQ(900u, out.values.size());
  for (double v : out.values) ASSERT_EQ(bits(0.0), bits(v));
  ASSERT_EQ(3u, out.second_values.size());
  for (double v : out.second_values) ASSERT_EQ(bits(0.0), bits(v));
}

// Every entry of rbfgram is rbfpair's for that pair of columns, through
// both gateways, in the general form and with B the very array A (the
// symmetric form); sigma of any shape or allowed class, specials anywhere.
TEST(Gateways, GramEntriesAreRbfpairPairByPair) {
  Sampler sample(17);
  NumberTally general, symmetric;
  for (int trial = 0; trial < 120; ++trial) {
    // Walks d through 0 to 40 in turn instead of drawing it, so each of those coordinate counts is
    // sure to be tried: in 120 trials, 0 to 37 three times and the rest twice.
    const int32_t d = trial % 41;
    const int32_t m = sample.uniform(0, 11);
    const int32_t n = sample.uniform(0, 7);
    const double rate = trial % 2 ? 0.03 : 0.0;
    const Array a = matrix(d, m, sample.values(static_cast<std::size_t>(d) * m, rate));
    Array b = matrix(d, n, sample.values(static_cast<std::size_t>(d) * n, rate));
    // Overwrites the first column of B with a column picked from A, so that the general form also
    // meets pairs at distance zero, which random columns would hardly give. It needs at least one
    // column on each side to copy from and to.
    if (m > 0 && n > 0) {  // equal columns: kernel value 1
      std::copy_n(a.real.begin() + static_cast<std::ptrdiff_t>(sample.uniform(0, m - 1)) * d, d,
                  b.real.begin());
    }
    const double s = sample.sigma(0.1);
    // Rotates three ways of passing sigma. The row must count by its first element alone. The
    // int32 form needs a whole number, and adding 1 keeps a small sigma from rounding to zero: 0.3
    // becomes 0 and then 1.
    const Array sigma = trial % 3 == 0   ? row({s, kNaN, 0.0})
                        : trial % 3 == 1 ? scalar(s)
                                         : testhost::of_class("int32", {std::round(s) + 1});
    // Read back from the array because the int32 form has changed the value: s itself would give
    // rbfpair a different sigma from the one rbfgram was given.
    const double used_sigma = sigma.real[0];
    for (const bool same : {false, true}) {
      // A reference, not a copy: the symmetric case must pass the address of a twice. A copy would
      // hold equal values but would no longer be the very same array.
      const Array& second = same ? a : b;
      const int32_t columns = same ? m : n;
      const Outcome out = call(rbfgram_mexFunction, 1, {&a, &second, &sigma});
      ASSERT_TRUE(out.ok) << out.message;
      ASSERT_EQ(static_cast<std::size_t>(m), out.rows);
      ASSERT_EQ(static_cast<std::size_t>(columns), out.columns);
      for (int32_t j = 0; j < columns; ++j) {
        // Column j of the second matrix becomes y and column i of the first becomes x, matching
        // the order of arguments in rbfgram. It is built once for each j and reused down the rows.
        const Array y = column(std::vector<double>(second.real.begin() + static_cast<std::ptrdiff_t>(j) * d,
                                                   second.real.begin() + static_cast<std::ptrdiff_t>(j + 1) * d));
        for (int32_t i = 0; i < m; ++i) {
          const Array x = column(std::vector<double>(a.real.begin() + static_cast<std::ptrdiff_t>(i) * d,
                                                     a.real.begin() + static_cast<std::ptrdiff_t>(i + 1) * d));
          const Array pair_sigma = scalar(used_sigma);
          const Outcome one = call(rbfpair_mexFunction, 1, {&x, &y, &pair_sigma});
          ASSERT_TRUE(one.ok) << one.message;
          NumberTally& tally = same ? symmetric : general;
          // Results are column-major with m rows, so entry (i, j) is at j * m + i. In the
          // symmetric case the loops cover the full m x m square, so both triangles are compared,
          // not just the one that is computed.
          ASSERT_EQ(bits(tally(one.value)), bits(out.values[static_cast<std::size_t>(j) * m + i]))
              << (same ? "rbfgram(A, A)" : "rbfgram(A, B)") << " trial " << trial << ", entry "
              << i << ", " << j;
        }
      }
    }
  }
  EXPECT_MOSTLY_NUMBERS(general);
  EXPECT_MOSTLY_NUMBERS(symmetric);
  // m is drawn afresh in each trial and may be 0, when nothing is compared. This makes sure the
  // symmetric form was tested on more than a thousand entries in total.
  EXPECT_GT(symmetric.compared(), 1000);
}

TEST(Gateways, GramShapes) {
  // The worked example as a kernel vector; no columns on either side.
  Outcome out = call(rbfgram_mexFunction, 1, {matrix(2, 2, {0, 0, 3, 4}), column({0, 0}), scalar(5)});
  ASSERT_TRUE(out.ok) << out.message;
  ASSERT_EQ(2u, out.rows);
  ASSERT_EQ(1u, out.columns);
  EXPECT_EQ(bits(1.0), bits(out.values[0]));
  EXPECT_EQ(bits(runtime_exp(-1.0)), bits(out.values[1]));
  // An empty side still sets its extent of the result: 0 columns against 4 give 0 x 4, and below 5
  // against 0 give 5 x 0.
  out = call(rbfgram_mexFunction, 1, {matrix(3, 0), matrix(3, 4), scalar(1)});
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(0u, out.rows);
  EXPECT_EQ(4u, out.columns);
  out = call(rbfgram_mexFunction, 1, {matrix(3, 5), matrix(3, 0), scalar(1)});
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(5u, out.rows);
  EXPECT_EQ(0u, out.columns);
  // No rows: every entry is rbfpair's value for no coordinates, 1 for a
  // sigma neither zero nor NaN and NaN for sigma 0.
  for (const double sigma : {2.0, 0.0}) {
    out = call(rbfgram_mexFunction, 1, {matrix(0, 3), matrix(0, 2), scalar(sigma)});
    ASSERT_TRUE(out.ok) << out.message;
    ASSERT_EQ(6u, out.values.size());
    for (double v : out.values) EXPECT_EQ(bits(sigma == 0.0 ? kNaN : 1.0), bits(v)) << sigma;
  }
  // With no rows nothing is read: A and B hold no data here.
  out = call(rbfgram_mexFunction, 1, {hollow(0, 3), hollow(0, 2), scalar(1)});
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(6u, out.values.size());
}

TEST(Gateways, MessagesAreNeverFormatDirectives) {
  // A class name with '%' must come through as text.
  Array odd = testhost::of_class("%s%n", {});
  const Outcome out = call(rbfpair_mexFunction, 1, {odd, odd, scalar(1)});
  EXPECT_EQ("rbfpair:invalidType", out.identifier);
  EXPECT_NE(std::string::npos, out.message.find("'%s%n'")) << out.message;
}

// Long calls work in chunks and ask the host between them whether the user
// pressed Ctrl-C: one question before each chunk of at most
// kernel_values_per_chunk(d) kernel values, so the count follows kernel values
// times coordinates, not rows. An interrupt pending at any question ends the
// call with "<plug-in>:interrupted" and no result; one that never comes
// leaves the result's bits those of the reference loops.
TEST(Interrupts, LongCallsAskBetweenChunksAndStopWhenTold) {
  namespace g = rbf::gateway;
  // Checks the chunk size from both sides. The work of a chunk, kernel values times (d +
  // kExpWork), must stay within kWorkPerCheck, and adding kChunkMultiple more values must exceed
  // it, so chunks are neither too long nor needlessly small. At least one value is needed for a
  // chunk to make progress, even at d = 5000.
  for (int32_t d : {0, 1, 2, 3, 17, 300, 5000}) {
    const int64_t per_chunk = g::kernel_values_per_chunk(d);
    EXPECT_GE(per_chunk, 1);
    EXPECT_LE(per_chunk * ((d > 0 ? d : 0) + g::kExpWork), g::kWorkPerCheck) << d;
    EXPECT_GT((per_chunk + g::kChunkMultiple) * (d + g::kExpWork), g::kWorkPerCheck) << d;
  }
  Sampler sample(16);
  struct Case {
    const char* plugin;
    testhost::Entry entry;
    int32_t d, n, m;  // m: columns of X (rbfevalpoints)
  };
  // Sizes are chosen to need several chunks and often to leave a short last one. At 58240 kernel
  // values a chunk for d = 2, the first row's 3 * 58240 + 5 terms make three full chunks and one
  // of 5. If the work constants change, these sizes may need to change with them.
  const Case cases[] = {
      {"rbfeval", rbfeval_mexFunction, 2, 3 * 58240 + 5, 0},
      {"rbfeval", rbfeval_mexFunction, 300, 2 * 3264 + 1, 0},
      {"rbfmagnitude", rbfmagnitude_mexFunction, 3, 400, 0},
      {"rbfmagnitude", rbfmagnitude_mexFunction, 1000, 40, 0},
      {"rbfevalpoints", rbfevalpoints_mexFunction, 2, 1000, 120},
      {"rbfgradient", rbfgradient_mexFunction, 3, 1000, 100},
  };
  for (const Case& c : cases) {
    const Array weights = row(sample.values(c.n, 0.0));
    const Array centers = matrix(c.d, c.n, sample.values(std::size_t{1} * c.d * c.n, 0.0));
    const Array x = column(sample.values(c.d, 0.0));
    const Array points = matrix(c.d, c.m, sample.values(std::size_t{1} * c.d * c.m, 0.0));
    // sigma^2 = 2d grows in step with a squared distance summed over d coordinates. The exponent
    // thus keeps a similar size from d = 2 to d = 1000, and the terms do not all fade to zero at
    // high dimension.
    const double sigma = std::sqrt(2.0 * c.d);
    const bool norm = c.entry == rbfmagnitude_mexFunction;
    const bool gradient = c.entry == rbfgradient_mexFunction;
    const bool at_points = c.entry == rbfevalpoints_mexFunction || gradient;
    const Array count = scalar(c.n), width = scalar(sigma);
    std::vector<const Array*> args = {&weights, &centers, at_points ? &points : &x, &count, &width};
    // rbfmagnitude takes no point, so the third argument is dropped, leaving weights, centers,
    // count and sigma.
    if (norm) args.erase(args.begin() + 2);
    // The expected values are laid out as the gateway returns its first output: one number for
    // rbfeval and rbfmagnitude, one for each point for rbfevalpoints, and d for each point, column
    // by column, for rbfgradient.
    std::vector<double> want;
    if (norm) {
      want = {reference::expansion_norm(weights.real.data(), centers.real.data(), c.d, c.n, sigma)};
    } else if (gradient) {
      want.resize(std::size_t{1} * c.d * c.m);
      for (int32_t j = 0; j < c.m; ++j) {
        double value;
        reference::expansion_gradient(weights.real.data(), centers.real.data(), c.d, c.n,
                                      points.real.data() + std::size_t{1} * j * c.d, sigma,
                                      want.data() + std::size_t{1} * j * c.d, &value);
      }
    } else if (at_points) {
      for (int32_t j = 0; j < c.m; ++j) {
        want.push_back(reference::expansion_value(weights.real.data(), centers.real.data(), c.d,
                                                  c.n, points.real.data() + std::size_t{1} * j * c.d,
                                                  sigma));
      }
    } else {
      want = {reference::expansion_value(weights.real.data(), centers.real.data(), c.d, c.n,
                                         x.real.data(), sigma)};
    }
    // The number of kernel values in the call: n * n for the norm, m * n at m points, n for a
    // single point. rbfmagnitude with 400 terms has 160000. It is computed in 64 bits.
    const int64_t items = (norm ? int64_t{c.n} : at_points ? int64_t{c.m} : 1) * c.n;
    const int64_t per_chunk = g::kernel_values_per_chunk(c.d);
    // rbfevalpoints also asks once before it makes its result.
    const long chunks = static_cast<long>((items + per_chunk - 1) / per_chunk) + (at_points ? 1 : 0);
    // With fewer than two questions there would be no case in which the call is stopped after some
    // work has been done.
    ASSERT_GE(chunks, 2) << c.plugin << " d=" << c.d;

    // The host answers k questions with no and the next with yes. -1 means no interrupt, 0 stops
    // at the first question, chunks - 1 at the last one, and chunks comes too late to be noticed,
    // so that call must finish.
    for (long k : {-1L, 0L, 1L, chunks - 1, chunks}) {
      testhost::interrupt_after(k);
      const Outcome out = call(c.entry, 1, args);
      const bool interrupted = k >= 0 && k < chunks;
      const std::string what = std::string(c.plugin) + " d=" + std::to_string(c.d) +
                               " interrupt after " + std::to_string(k);
      // A stopped call has asked k + 1 questions, the last being the one answered yes; a larger
      // number would mean that it went on after being told to stop.
      EXPECT_EQ(interrupted ? k + 1 : chunks, out.interrupt_queries) << what;
      if (interrupted) {
        EXPECT_FALSE(out.ok) << what;
        EXPECT_EQ(std::string(c.plugin) + ":interrupted", out.identifier) << what;
        EXPECT_NE(std::string::npos, out.message.find("Ctrl-C")) << out.message;
        continue;
      }
      ASSERT_TRUE(out.ok) << what << ": " << out.message;
      ASSERT_EQ(want.size(), out.values.size()) << what;
      // Reached both without an interrupt and with one that came too late, so splitting the work
      // into chunks must not change the values in either case.
      for (std::size_t j = 0; j < want.size(); ++j) {
        EXPECT_SAME_NUMBER(want[j], out.values[j]) << what << " value " << j;
      }
    }
  }
}

// The questions rbfgram asks: one before it makes its result, then one before
// each chunk: whole columns, as many as a chunk's kernel values hold, where a
// column fits in one; else pieces of at most a chunk's rows of one column
// (in the symmetric form column j's work starts at row j).
long gram_questions(int32_t d, int32_t m, int32_t n, bool symmetric) {
  const int64_t per_chunk = rbf::gateway::kernel_values_per_chunk(d);
  // Here at least one whole column fits, so columns_per_chunk is 1 or more. With 1000 kernel
  // values a chunk and m = 300, a chunk takes 3 columns, and 200 columns need 67 chunks, so 68
  // questions. For m = 0 the divisor becomes 1 to avoid dividing by zero, and for n = 0 only the
  // first question remains.
  if (m <= per_chunk) {
    const int64_t columns_per_chunk = per_chunk / (m > 0 ? m : 1);
    return 1 + static_cast<long>((n + columns_per_chunk - 1) / columns_per_chunk);
  }
  // With 512 rows a chunk and m = 600, a column of the general form takes 2 pieces, so 5 columns
  // give 10 and 11 questions. In the symmetric form column j has 600 - j rows: the first 88
  // columns take 2 pieces and the other 512 take 1, which is 176 + 512 + 1 = 689.
  long pieces = 0;
  for (int32_t j = 0; j < n; ++j) {
    const int64_t rows = m - (symmetric ? j : 0);
    pieces += static_cast<long>((rows + per_chunk - 1) / per_chunk);
  }
  return 1 + pieces;
}

// rbfgram asks between chunks in both forms, with columns that fit in a
// chunk and with columns longer than one (a kernel vector), and stops when
// told; uninterrupted, every entry is written (none keeps the host's
// uninitialised fill) and has the bits of the kernel's whole-range call and
// of the reference kernel.
TEST(Interrupts, GramAsksBetweenChunksOfColumnsAndWithinLongOnes) {
  namespace g = rbf::gateway;
  Sampler sample(61);
  const struct {
    int32_t d, m, n;
    bool long_columns;
  } cases[] = {
      {8, 300, 200, false},
      // d = 2: 58240 rows a chunk; three and a bit chunks a column.
      {2, static_cast<int32_t>(3 * g::kernel_values_per_chunk(2) + 17), 3, true},
      // d = 2000: 512 rows a chunk; the symmetric form's first 88 columns in two.
      {2000, 600, 5, true},
  };
  for (const auto& c : cases) {
    // Confirms that the case still lies on the side of the chunk size it was written for. Without
    // this a change of the work constants could leave the long-column path untested and the test
    // still passing.
    ASSERT_EQ(c.long_columns, c.m > g::kernel_values_per_chunk(c.d)) << c.d;
    const Array a = matrix(c.d, c.m, sample.values(std::size_t{1} * c.d * c.m, 0.0));
    const Array b = matrix(c.d, c.n, sample.values(std::size_t{1} * c.d * c.n, 0.0));
    const double s = std::sqrt(2.0 * c.d);
    const Array sigma = scalar(s);
    for (const bool same : {false, true}) {
      // The limit of 1000 rows keeps the 600-column case in the symmetric form and leaves out only
      // the one with more than 170000 rows, which would be far too large to hold.
      if (same && c.long_columns && c.m > 1000) continue;  // an m x m of 10^10 entries
      const Array& second = same ? a : b;
      const int32_t n = same ? c.m : c.n;
      // The kernel fills all n columns in one call. The gateway reaches the same columns in
      // pieces, so equal bits show that the place of a cut has no influence on a value. The
      // symmetric result is compared over the full square, both triangles included.
      std::vector<double> whole(std::size_t{1} * c.m * n);
      if (same) {
        rbf::kernel_matrix_symmetric_columns(a.real.data(), c.d, c.m, 0, n, s, whole.data());
      } else {
        rbf::kernel_matrix_columns(a.real.data(), c.d, c.m, b.real.data(), 0, n, s, whole.data());
      }
      const long questions = gram_questions(c.d, c.m, n, same);
      // With at least three questions the five values of k below are all different: before the
      // result is made, before the first chunk, and before the last chunk are then separate
      // moments.
      ASSERT_GE(questions, 3);
      for (long k : {-1L, 0L, 1L, questions - 1, questions}) {
        testhost::interrupt_after(k);
        const Outcome out = call(rbfgram_mexFunction, 1, {&a, &second, &sigma});
        const bool interrupted = k >= 0 && k < questions;
        const std::string what = std::string(same ? "rbfgram(A, A)" : "rbfgram(A, B)") + " d=" +
                                 std::to_string(c.d) + " m=" + std::to_string(c.m) +
                                 " interrupt after " + std::to_string(k);
        EXPECT_EQ(interrupted ? k + 1 : questions, out.interrupt_queries) << what;
        if (interrupted) {
          EXPECT_EQ("rbfgram:interrupted", out.identifier) << what;
          continue;
        }
        ASSERT_TRUE(out.ok) << what << ": " << out.message;
        ASSERT_EQ(whole.size(), out.values.size()) << what;
        for (std::size_t e = 0; e < whole.size(); ++e) {
          // Tested ahead of the value, so that an entry which no chunk wrote is reported as such
          // and not as a wrong kernel value.
          ASSERT_NE(testhost::kUninitialisedBits, bits(out.values[e])) << what << " entry " << e;
          ASSERT_EQ(bits(whole[e]), bits(out.values[e])) << what << " entry " << e;
        }
        // Only a grid of entries is checked against the reference, since each entry already
        // matches the whole-range call. The row step grows with m: it is 5 for 300 or 600 rows and
        // 5 + 174 = 179 for 174737 rows.
        for (int32_t j = 0; j < n; j += 7) {
          for (int32_t i = 0; i < c.m; i += 5 + c.m / 1000) {
            EXPECT_SAME_NUMBER(reference::gaussian_kernel(a.real.data() + std::size_t{1} * i * c.d,
                                                          second.real.data() + std::size_t{1} * j * c.d,
                                                          c.d, s),
                               out.values[std::size_t{1} * j * c.m + i])
                << what << " entry " << i << ", " << j;
          }
        }
      }
    }
  }
  // Returns the host to the setting that means no interrupt, after the last loop has left a count
  // of questions in place.
  testhost::interrupt_after(-1);
}

// The question comes only once the call is known to be valid and has work:
// a refusal stays the refusal, and calls without terms or of one kernel
// value (rbfpair) ask nothing.
TEST(Interrupts, RefusalsAndCallsWithoutWorkAskNothing) {
  const Array centers = matrix(2, 3, {0, 1, 2, 3, 4, 5});
  // The row "result too large" has two matrices of INT32_MAX columns each, so each extent is
  // allowed alone and only the product is not: about 4.6e18 values of 8 bytes exceed what 64 bits
  // can count. It must be refused before the question that precedes making a result. The rows
  // ending in ":interrupted" show the opposite, valid calls with something to make or compute.
  const struct {
    const char* what;
    testhost::Entry entry;
    std::vector<Array> args;
    const char* identifier;  // empty: a valid call
    long queries;
  } cases[] = {
      {"short weights", rbfeval_mexFunction,
       {row({1}), centers, column({0, 0}), scalar(3), scalar(1)}, "rbfeval:tooShort", 0},
      {"count beyond columns", rbfmagnitude_mexFunction,
       {row({1, 2, 3, 4}), centers, scalar(4), scalar(1)}, "rbfmagnitude:countTooLarge", 0},
      {"transposed X", rbfevalpoints_mexFunction,
       {row({1, 2, 3}), centers, matrix(3, 2), scalar(3), scalar(1)},
       "rbfevalpoints:dimensionMismatch", 0},
      {"no terms", rbfeval_mexFunction,
       {row({1}), centers, column({0, 0}), scalar(0), scalar(1)}, "", 0},
      // A result to make and fill: asked before it is made.
      {"no terms at points", rbfevalpoints_mexFunction,
       {row({1}), centers, matrix(2, 4), scalar(-1), scalar(1)}, "rbfevalpoints:interrupted", 1},
      {"no terms for a gradient", rbfgradient_mexFunction,
       {row({1}), centers, matrix(2, 4), scalar(0), scalar(1)}, "rbfgradient:interrupted", 1},
      {"short weights for a gradient", rbfgradient_mexFunction,
       {row({1}), centers, matrix(2, 4), scalar(2), scalar(1)}, "rbfgradient:tooShort", 0},
      {"kernel matrix", rbfgram_mexFunction, {centers, centers, scalar(1)}, "rbfgram:interrupted", 1},
      {"result too large", rbfgram_mexFunction,
       {hollow(0, k2to31 - 1), hollow(0, k2to31 - 1), scalar(1)}, "rbfgram:tooLarge", 0},
      {"pair", rbfpair_mexFunction, {column({0, 0}), column({3, 4}), scalar(5)}, "", 0},
      {"a few terms: one question", rbfmagnitude_mexFunction,
       {row({1, 2, 3}), centers, scalar(3), scalar(1)}, "rbfmagnitude:interrupted", 1},
  };
  for (const auto& c : cases) {
    std::vector<const Array*> args;
    for (const Array& a : c.args) args.push_back(&a);
    // The very first question would be answered yes, so a call that asks anything at all ends as
    // interrupted after one query. A refusal that keeps its own identifier, or a valid call that
    // ends without one, therefore did not ask.
    testhost::interrupt_after(0);
    const Outcome out = call(c.entry, 1, args);
    EXPECT_EQ(c.identifier, out.identifier) << c.what << ": " << out.message;
    EXPECT_EQ(c.queries, out.interrupt_queries) << c.what;
  }
}

// rbfinfo packs the kernel's facts, every one, in order, as text fields, and
// the build's identity (here a build without the digest, as by hand); its D
// truncates toward zero, below zero or NaN asks for every range, and from
// 2^31 on (Inf too) stands for the most coordinates a call takes.
TEST(RbfInfo, ReturnsTheBuildsFactsAsTextFields) {
  using Fields = std::vector<std::pair<std::string, std::string>>;
  const auto fields_of = [](const rbf::BuildFacts& f) {
    return Fields{{"version", f.version}, {"exp", f.exp},     {"compiler", f.compiler},
                  {"flags", f.flags},     {"system", f.system}, {"cpu", f.cpu},
                  {"paths", f.paths},     {"runs", f.runs},     {"path", f.path},
                  {"identity", std::string("sources: unknown (built by hand, without the digest a build "
                                           "writes)\nexp: ") + f.exp + "\n"}};
  };
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double d;
    int32_t facts_of;
  } cases[] = {{3.9, 3},          {17.0, 17},           {0.0, 0},        {-0.5, 0},
               {-2.0, -1},        {kNaN, -1},           {-inf, -1},      {-1e300, -1},
               {2147483647.0, INT32_MAX}, {2147483648.0, INT32_MAX}, {1e20, INT32_MAX},
               {1e300, INT32_MAX}, {inf, INT32_MAX}};
  for (const auto& c : cases) {
    const Outcome out = call(rbfinfo_mexFunction, 1, {scalar(c.d)});
    ASSERT_TRUE(out.ok) << c.d << ": " << out.message;
    EXPECT_EQ(1u, out.rows);
    EXPECT_EQ(1u, out.columns);
    EXPECT_EQ(fields_of(rbf::build_facts(c.facts_of)), out.text_fields) << c.d;
  }
  EXPECT_NE(std::string(rbf::build_facts(-1).path), rbf::build_facts(3).path)
      << "every range and one count of coordinates read alike";

  const Array empty = matrix(0, 0);
  const struct {
    int nlhs;
    std::vector<const Array*> args;
    const char* identifier;
    const char* message;
  } refusals[] = {
      {1, {}, "", " 1 input required."},
      {1, {&empty, &empty}, "", " 1 input required."},
      {0, {&empty}, "", " 1 output required."},
      {2, {&empty}, "", " 1 output required."},
      {1, {&empty}, "rbfinfo:emptyScalar", "Argument 'd' must not be empty; got an array of size 0x0."},
  };
  for (const auto& r : refusals) {
    const Outcome out = call(rbfinfo_mexFunction, r.nlhs, r.args);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(r.identifier, out.identifier);
    EXPECT_EQ(r.message, out.message);
  }
  const Outcome text = call(rbfinfo_mexFunction, 1, {testhost::of_class("char")});
  EXPECT_EQ("rbfinfo:invalidType", text.identifier) << text.message;
}

}  // namespace
