// libFuzzer target for one plug-in (chosen at build time by RBF_FUZZ_ENTRY
// and RBF_FUZZ_NAME): its mexFunction is called through the test host with
// arity, classes, complexity, sparsity, extents and values decoded from the
// fuzzer's bytes. Each call must end in one of
//   - the fixed arity message, when nrhs or nlhs is wrong;
//   - a refusal "<plug-in>:<reason>" whose reason the arguments deserve;
//   - a result of the plug-in's shape whose values have exactly the
//     reference loop's bits (NaN folded);
//   - "<plug-in>:interrupted", only for a valid call while the test host's
//     stand-in interrupt (armed by a last byte) was pending, at the question
//     that found it pending.
// rbfgram may also be given its first argument twice (the very same array),
// as rbfgram(A, A, s) passes it.
// Anything else aborts, which libFuzzer reports with the input that did it;
// a read outside an array's data is caught by AddressSanitizer first.
//
// Arrays hold all their data up to kMaterialized elements, as in a real host.
// Larger ones (extents up to 2^40) are hollow: no data, except, when the call
// is valid, exactly the values the call is entitled to read.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plugins.h"
#include "reference.h"
#include "test_host.h"

extern "C" void RBF_FUZZ_ENTRY(int, mxArray*[], int, const mxArray*[]);

namespace {

using testhost::Array;

constexpr std::size_t kLimit = std::size_t{1} << 31;
constexpr std::size_t kMaterialized = std::size_t{1} << 17;
constexpr int kMaxArguments = 7;

const char* const kClasses[] = {"single", "int8",  "uint8",   "int16", "uint16", "int32",
                                "uint32", "int64", "uint64",  "logical", "char", "cell",
                                "struct", "function_handle"};
const std::size_t kHugeExtents[] = {2147483647u,         2147483648u, 2147483649u,
                                    4294967295u,         4294967296u, std::size_t{1} << 40,
                                    65536u,              32768u,      std::size_t{1} << 30,
                                    (std::size_t{1} << 31) - 2};
const double kSpecials[] = {
    NAN, -NAN, INFINITY, -INFINITY, 0.0, -0.0, 4.9e-324, -4.9e-324, 2.2250738585072014e-308,
    1e-170, 1e154, -1e154, 1e300, DBL_MAX, 2147483647.0, 2147483647.9, 2147483648.0,
    -2147483648.0, -2147483648.9, -2147483649.0, 3e9, -3e9, 1e10, 0.5, -0.7, 2.5};

// NaN matches NaN, so a value compared with the reference loop proves
// something only where the reference is a number: the run says at its end
// how many were, and fuzz/run.sh requires most of the smoke run's to be.
struct ReportedTally : NumberTally {
  ~ReportedTally() {
    std::fprintf(stderr, "reference comparisons: %ld, numbers: %ld\n", compared(), numbers());
  }
};
ReportedTally g_references;

[[noreturn]] void finding(const std::string& what) {
  std::fprintf(stderr, "finding in %s: %s\n", RBF_FUZZ_NAME, what.c_str());
  std::abort();
}

struct Argument {
  Array array;
  std::size_t elements = 0;
  bool hollow = false;
};

bool is_numeric_class(const std::string& c) {
  return c == "double" || c == "single" || c.rfind("int", 0) == 0 || c.rfind("uint", 0) == 0;
}

// What the host would store for `v` in an array of class `c`, as a double:
// integers round half away and saturate, logical is 0 or 1.
double stored_as(const std::string& c, double v) {
  if (c == "double") return v;
  if (c == "single") {
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return std::copysign(INFINITY, v);
    return static_cast<float>(v);
  }
  if (c == "logical") return v != 0.0 ? 1.0 : 0.0;
  double lo = 0.0, hi = 65535.0;  // char
  if (c == "int8") lo = -128.0, hi = 127.0;
  if (c == "uint8") lo = 0.0, hi = 255.0;
  if (c == "int16") lo = -32768.0, hi = 32767.0;
  if (c == "uint16") lo = 0.0, hi = 65535.0;
  if (c == "int32") lo = -2147483648.0, hi = 2147483647.0;
  if (c == "uint32") lo = 0.0, hi = 4294967295.0;
  if (c == "int64") lo = -9223372036854775808.0, hi = 9223372036854775807.0;
  if (c == "uint64") lo = 0.0, hi = 18446744073709551615.0;
  if (std::isnan(v)) return 0.0;
  return std::fmin(hi, std::fmax(lo, std::round(v)));
}

// Tags below 160 give small multiples of 1/8, whose squares and products
// are exact; 192 to 223 give odd multiples of 1/14, whose are not, so that
// an operation that skipped a rounding (a fused s + t*t) changes the bits.
double decode_value(FuzzedDataProvider& in) {
  const uint8_t tag = in.ConsumeIntegral<uint8_t>();
  if (tag < 160) return (tag - 80) / 8.0;
  if (tag < 192) return kSpecials[(tag - 160) % (sizeof kSpecials / sizeof kSpecials[0])];
  if (tag < 224) return (2 * tag - 415) / 14.0;
  const uint64_t raw = in.ConsumeIntegral<uint64_t>();
  double v;
  std::memcpy(&v, &raw, sizeof v);
  return v;
}

std::size_t decode_extent(FuzzedDataProvider& in) {
  const uint8_t b = in.ConsumeIntegral<uint8_t>();
  if (b < 224) return b % 10;
  if (b < 240) return 10 + (b - 224) * 20u;
  return kHugeExtents[(b - 240) % (sizeof kHugeExtents / sizeof kHugeExtents[0])];
}

Argument decode_argument(FuzzedDataProvider& in) {
  Argument arg;
  Array& a = arg.array;
  const uint8_t kind = in.ConsumeIntegral<uint8_t>();
  const std::size_t classes = sizeof kClasses / sizeof kClasses[0];
  a.class_name = kind < 224 ? "double" : kClasses[(kind - 224) % classes];
  const uint8_t flags = in.ConsumeIntegral<uint8_t>();
  a.complex = (flags & 0x0f) == 0x0f;
  a.sparse = (flags & 0xf0) == 0xf0;
  a.rows = decode_extent(in);
  a.columns = decode_extent(in);
  // A real host has extents this large only on an empty array.
  if (__builtin_mul_overflow(a.rows, a.columns, &arg.elements) || arg.elements > (std::size_t{1} << 50)) {
    a.columns = 0;
    arg.elements = 0;
  }
  if (arg.elements > kMaterialized) {
    arg.hollow = true;
    return arg;
  }
  const bool holds_numbers = is_numeric_class(a.class_name) || a.class_name == "logical" ||
                             a.class_name == "char";
  std::vector<double> values(arg.elements, 0.0);
  for (double& v : values) {
    if (in.remaining_bytes() == 0) break;
    v = holds_numbers ? stored_as(a.class_name, decode_value(in)) : 0.0;
  }
  a.real = std::move(values);
  return arg;
}

bool real_full_double(const Argument& a) {
  return a.array.class_name == "double" && !a.array.complex && !a.array.sparse;
}

bool real_full_scalar(const Argument& a) {
  const std::string& c = a.array.class_name;
  return (is_numeric_class(c) || c == "logical") && !a.array.complex && !a.array.sparse;
}

// The count conversion as users are told it: truncation toward zero, and no
// terms (INT32_MIN) for NaN, infinities and anything outside int32.
int32_t converted_count(double v) {
  if (std::isnan(v)) return INT32_MIN;
  const double t = std::trunc(v);
  if (t < -2147483648.0 || t > 2147483647.0) return INT32_MIN;
  return static_cast<int32_t>(t);
}

// What a valid call computes and which values it may read of each argument.
struct Expectation {
  std::vector<std::string> reasons;  // the refusals deserved at the first stage that has any
  std::vector<std::size_t> reads;    // per argument, values a valid call reads
  // The result's values (1 x 1 for the scalar plug-ins, 1 x m for
  // rbfevalpoints, m x n for rbfgram, d x m for rbfgradient), column-major.
  std::vector<double> (*compute)(const std::vector<Argument>&, const std::vector<std::size_t>&) = nullptr;
  std::size_t result_rows = 1;
  std::size_t result_columns = SIZE_MAX;  // SIZE_MAX: the values over the rows
};

struct Checker {
  std::vector<std::string> found;
  void add(bool condition, const char* reason) {
    if (condition) found.push_back(reason);
  }
};

// Type and emptiness first; then extents beyond the 32-bit counts and a count
// beyond the columns; then arrays shorter than what is read.
void check_types(Checker& c, const std::vector<Argument>& args, const std::vector<bool>& scalar) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!scalar[i]) {
      c.add(!real_full_double(args[i]), "invalidType");
    } else {
      c.add(!real_full_scalar(args[i]), "invalidType");
      c.add(real_full_scalar(args[i]) && args[i].elements == 0, "emptyScalar");
    }
  }
}

void check_centers(Checker& c, const Argument& centers) {
  c.add(centers.array.rows >= kLimit, "tooLarge");
  c.add(centers.array.columns >= kLimit, "tooLarge");
  c.add(centers.elements >= kLimit, "tooLarge");
}

double first_value(const Argument& a) { return a.array.real[0]; }

// The refusals found so far, if any, are the call's: its later checks are
// not reached.
bool refused(Expectation& e, const Checker& c) {
  if (c.found.empty()) return false;
  e.reasons = c.found;
  return true;
}

// rbfeval's and rbfevalpoints' terms: the converted count (argument 4)
// capped at the columns of centers (argument 2), and none for a count
// below 1.
std::size_t terms_in_use(const std::vector<Argument>& a) {
  const int64_t columns = static_cast<int64_t>(a[1].array.columns);
  const int64_t count = converted_count(first_value(a[3]));
  return static_cast<std::size_t>(std::max<int64_t>(0, std::min(count, columns)));
}

Expectation expect_pair(const std::vector<Argument>& a, const std::vector<bool>& scalar) {
  Expectation e;
  Checker c;
  check_types(c, a, scalar);
  if (c.found.empty()) c.add(a[0].array.rows >= kLimit, "tooLarge");
  const std::size_t d = a[0].array.rows;
  if (c.found.empty()) {
    c.add(a[0].elements < d, "tooShort");
    c.add(a[1].elements < d, "tooShort");
  }
  e.reasons = c.found;
  e.reads = {d, d, 1};
  e.compute = [](const std::vector<Argument>& a, const std::vector<std::size_t>& r) {
    return std::vector<double>{reference::gaussian_kernel(a[0].array.real.data(), a[1].array.real.data(),
                                                          static_cast<int32_t>(r[0]), first_value(a[2]))};
  };
  return e;
}

Expectation expect_eval(const std::vector<Argument>& a, const std::vector<bool>& scalar) {
  Expectation e;
  Checker c;
  check_types(c, a, scalar);
  if (c.found.empty()) check_centers(c, a[1]);
  if (refused(e, c)) return e;
  const std::size_t d = a[1].array.rows;
  const std::size_t n = terms_in_use(a);
  if (n >= 1) {
    c.add(a[2].elements < d, "tooShort");
    c.add(a[0].elements < n, "tooShort");
  }
  e.reasons = c.found;
  e.reads = {n, n * d, n >= 1 ? d : 0, 1, 1};
  e.compute = [](const std::vector<Argument>& a, const std::vector<std::size_t>& r) {
    const int32_t n = static_cast<int32_t>(r[0]);
    const int32_t d = static_cast<int32_t>(a[1].array.rows);
    return std::vector<double>{reference::expansion_value(a[0].array.real.data(), a[1].array.real.data(),
                                                          d, n, a[2].array.real.data(), first_value(a[4]))};
  };
  return e;
}

// As rbfeval at every column of X, which must have the rows of centers and
// fewer than 2^31 columns; X itself may hold 2^31 elements or more.
Expectation expect_points(const std::vector<Argument>& a, const std::vector<bool>& scalar) {
  Expectation e;
  Checker c;
  check_types(c, a, scalar);
  if (c.found.empty()) {
    check_centers(c, a[1]);
    c.add(a[2].array.columns >= kLimit, "tooLarge");
    c.add(a[1].array.rows < kLimit && a[2].array.rows != a[1].array.rows, "dimensionMismatch");
  }
  if (refused(e, c)) return e;
  const std::size_t d = a[1].array.rows;
  const std::size_t m = a[2].array.columns;
  const std::size_t n = terms_in_use(a);
  if (n >= 1) c.add(a[0].elements < n, "tooShort");
  e.reasons = c.found;
  e.reads = {n, n * d, n >= 1 ? m * d : 0, 1, 1};
  e.compute = [](const std::vector<Argument>& a, const std::vector<std::size_t>& r) {
    const int32_t n = static_cast<int32_t>(r[0]);
    const int32_t d = static_cast<int32_t>(a[1].array.rows);
    std::vector<double> values(a[2].array.columns, 0.0);
    if (n <= 0) return values;
    for (std::size_t j = 0; j < values.size(); ++j) {
      values[j] = reference::expansion_value(a[0].array.real.data(), a[1].array.real.data(), d, n,
                                             a[2].array.real.data() + j * d, first_value(a[4]));
    }
    return values;
  };
  return e;
}

// rbfevalpoints' refusals and reads; the result the gradient at each column
// of X, d x m, from the reference loops.
Expectation expect_gradient(const std::vector<Argument>& a, const std::vector<bool>& scalar) {
  Expectation e = expect_points(a, scalar);
  if (!e.reasons.empty()) return e;
  e.result_rows = a[1].array.rows;
  e.result_columns = a[2].array.columns;
  e.compute = [](const std::vector<Argument>& a, const std::vector<std::size_t>& r) {
    const int32_t n = static_cast<int32_t>(r[0]);
    const int32_t d = static_cast<int32_t>(a[1].array.rows);
    std::vector<double> gradients(static_cast<std::size_t>(d) * a[2].array.columns, 0.0);
    if (n <= 0) return gradients;
    for (std::size_t j = 0; j < a[2].array.columns; ++j) {
      double value;
      reference::expansion_gradient(a[0].array.real.data(), a[1].array.real.data(), d, n,
                                    a[2].array.real.data() + j * d, first_value(a[4]),
                                    gradients.data() + j * d, &value);
    }
    return gradients;
  };
  return e;
}

// Every entry (i, j) the kernel of column i of A and column j of B, which
// must have the rows of A; only the row and column counts are held to 32 bits.
Expectation expect_gram(const std::vector<Argument>& a, const std::vector<bool>& scalar) {
  Expectation e;
  Checker c;
  check_types(c, a, scalar);
  if (c.found.empty()) {
    c.add(a[0].array.rows >= kLimit, "tooLarge");
    c.add(a[0].array.columns >= kLimit, "tooLarge");
    c.add(a[1].array.columns >= kLimit, "tooLarge");
    c.add(a[0].array.rows < kLimit && a[1].array.rows != a[0].array.rows, "dimensionMismatch");
    // A result whose bytes an array cannot take (both counts below 2^31 here).
    c.add(a[0].array.columns < kLimit && a[1].array.columns < kLimit &&
              a[0].array.columns * a[1].array.columns > static_cast<std::size_t>(PTRDIFF_MAX) / 8,
          "tooLarge");
  }
  e.reasons = c.found;
  // A is read only when there is a column of B, and B only when there is one of A.
  e.reads = {a[1].array.columns > 0 ? a[0].elements : 0, a[0].array.columns > 0 ? a[1].elements : 0, 1};
  e.result_rows = a[0].array.columns;
  e.compute = [](const std::vector<Argument>& a, const std::vector<std::size_t>&) {
    const std::size_t d = a[0].array.rows, m = a[0].array.columns, n = a[1].array.columns;
    std::vector<double> values(m * n);
    if (m == 0) return values;  // up to 2^31 - 1 columns of nothing
    for (std::size_t j = 0; j < n; ++j) {
      for (std::size_t i = 0; i < m; ++i) {
        values[j * m + i] = reference::gaussian_kernel(a[0].array.real.data() + i * d,
                                                       a[1].array.real.data() + j * d,
                                                       static_cast<int32_t>(d), first_value(a[2]));
      }
    }
    return values;
  };
  return e;
}

Expectation expect_magnitude(const std::vector<Argument>& a, const std::vector<bool>& scalar) {
  Expectation e;
  Checker c;
  check_types(c, a, scalar);
  if (refused(e, c)) return e;
  const int64_t count = converted_count(first_value(a[2]));
  check_centers(c, a[1]);
  c.add(count > static_cast<int64_t>(a[1].array.columns), "countTooLarge");
  if (refused(e, c)) return e;
  const std::size_t n = static_cast<std::size_t>(std::max<int64_t>(0, count));
  const std::size_t d = a[1].array.rows;
  c.add(a[0].elements < n, "tooShort");
  e.reasons = c.found;
  e.reads = {n, n * d, 1, 1};
  e.compute = [](const std::vector<Argument>& a, const std::vector<std::size_t>& r) {
    const int32_t n = static_cast<int32_t>(r[0]);
    const int32_t d = static_cast<int32_t>(a[1].array.rows);
    return std::vector<double>{reference::expansion_norm(a[0].array.real.data(), a[1].array.real.data(),
                                                         d, n, first_value(a[3]))};
  };
  return e;
}

// Each plug-in's expectations, beside its row of the test host's table
// (tests/host/plugins.h), which gives its inputs.
struct Plugin {
  const char* name;
  Expectation (*expect)(const std::vector<Argument>&, const std::vector<bool>&);
  std::vector<bool> scalar;  // per argument: count or sigma
};

const Plugin kPlugins[] = {
    {"rbfpair", expect_pair, {false, false, true}},
    {"rbfeval", expect_eval, {false, false, false, true, true}},
    {"rbfmagnitude", expect_magnitude, {false, false, true, true}},
    {"rbfevalpoints", expect_points, {false, false, false, true, true}},
    {"rbfgram", expect_gram, {false, false, true}},
    {"rbfgradient", expect_gradient, {false, false, false, true, true}},
};

const Plugin& this_plugin() {
  for (const Plugin& p : kPlugins) {
    if (std::strcmp(p.name, RBF_FUZZ_NAME) == 0) return p;
  }
  finding("no expectations for this plug-in in fuzz_gateway.cpp");
}

const testhost::PluginRow& this_row() {
  const testhost::PluginRow* row = testhost::plugin_row(RBF_FUZZ_NAME);
  if (row == nullptr) finding("no row for this plug-in in tests/host/plugins.h");
  return *row;
}

// A count or sigma of the right kind is read as soon as it passed its own
// checks, whatever comes later: a hollow one holds its first value.
void give_hollow_scalars_their_first(std::vector<Argument>& args, const Plugin& plugin,
                                     FuzzedDataProvider& in) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    Argument& a = args[i];
    if (plugin.scalar[i] && a.hollow && real_full_scalar(a) && a.elements > 0) {
      a.array.real = {stored_as(a.array.class_name, decode_value(in))};
    }
  }
}

// The values a valid call reads, behind a hollow array's extents.
bool give_hollow_arrays_their_reads(std::vector<Argument>& args, const std::vector<std::size_t>& reads,
                                    FuzzedDataProvider& in) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    Argument& a = args[i];
    if (!a.hollow || reads[i] <= a.array.real.size()) continue;
    if (reads[i] > kMaterialized) return false;  // too large to hold: not run
    std::vector<double> values(reads[i]);
    for (double& v : values) v = stored_as(a.array.class_name, decode_value(in));
    a.array.real = std::move(values);
  }
  return true;
}

// With RBF_FUZZ_TRACE set (when replaying an input): the call and its outcome.
void trace(int nlhs, const std::vector<Argument>& args, const testhost::Outcome& out) {
  std::fprintf(stderr, "%s nlhs=%d:", RBF_FUZZ_NAME, nlhs);
  for (const Argument& a : args) {
    std::fprintf(stderr, " %s%s%s %zux%zu%s", a.array.sparse ? "sparse " : "",
                 a.array.complex ? "complex " : "", a.array.class_name.c_str(), a.array.rows,
                 a.array.columns, a.hollow ? " (hollow)" : "");
  }
  if (out.ok) {
    std::fprintf(stderr, " -> %zux%zu, first %.17g\n", out.rows, out.columns,
                 out.values.empty() ? 0.0 : out.values[0]);
  } else {
    std::fprintf(stderr, " -> '%s' %s\n", out.identifier.c_str(), out.message.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const Plugin& plugin = this_plugin();
  const testhost::PluginRow& row = this_row();

  const uint8_t arity = in.ConsumeIntegral<uint8_t>();
  int nrhs = row.inputs;
  int nlhs = 1;
  if (arity >= 224) {
    nrhs = arity % (kMaxArguments + 1);
    nlhs = (arity / 8) % 4;
  }
  std::vector<Argument> args;
  for (int i = 0; i < nrhs; ++i) args.push_back(decode_argument(in));
  const bool first_twice = std::strcmp(plugin.name, "rbfgram") == 0 && nrhs >= 2 && in.ConsumeBool();
  if (first_twice) args[1] = args[0];

  Expectation expected;
  const bool arity_ok = row.arity_ok(nlhs, nrhs);
  if (arity_ok) {
    give_hollow_scalars_their_first(args, plugin, in);
    expected = plugin.expect(args, plugin.scalar);
    if (expected.reasons.empty() && !give_hollow_arrays_their_reads(args, expected.reads, in)) return 0;
    // A valid call's result of more values than arrays hold here is not run.
    if (expected.reasons.empty() && std::strcmp(plugin.name, "rbfevalpoints") == 0 &&
        args[2].array.columns > kMaterialized) {
      return 0;
    }
    if (expected.reasons.empty() && std::strcmp(plugin.name, "rbfgradient") == 0 &&
        args[2].array.columns * std::max<std::size_t>(args[1].array.rows, 1) > kMaterialized) {
      return 0;
    }
    if (expected.reasons.empty() && std::strcmp(plugin.name, "rbfgram") == 0 &&
        args[0].array.columns * args[1].array.columns > kMaterialized) {
      return 0;
    }
  }

  if (first_twice) args[1] = args[0];  // with the values given to a hollow A

  // Sometimes the user presses Ctrl-C: pending from the k-th question on.
  const uint8_t interrupt = in.ConsumeIntegral<uint8_t>();
  const long interrupt_after = interrupt >= 224 ? interrupt % 4 : -1;
  testhost::interrupt_after(interrupt_after);

  std::vector<const Array*> pointers;
  for (const Argument& a : args) pointers.push_back(&a.array);
  if (first_twice) pointers[1] = pointers[0];
  const testhost::Outcome out = testhost::call(RBF_FUZZ_ENTRY, nlhs, pointers);
  const bool interrupted = out.identifier == std::string(plugin.name) + ":interrupted";
  const bool as_armed = interrupt_after < 0
                            ? !interrupted
                            : out.interrupt_queries <= interrupt_after + 1 &&
                                  interrupted == (out.interrupt_queries == interrupt_after + 1);
  if (!as_armed) {
    finding("interrupt after " + std::to_string(interrupt_after) + ": " +
            std::to_string(out.interrupt_queries) + " questions, '" + out.identifier + "'");
  }
  if (std::getenv("RBF_FUZZ_TRACE") != nullptr) trace(nlhs, args, out);

  if (!arity_ok) {
    const char* message = row.arity_message(nrhs);
    if (out.ok || !out.identifier.empty() || out.message != message) {
      finding("nlhs=" + std::to_string(nlhs) + " nrhs=" + std::to_string(nrhs) + " gave '" +
              out.identifier + "' " + out.message);
    }
    return 0;
  }
  if (interrupted) {
    if (!expected.reasons.empty()) finding("interrupted where '" + expected.reasons[0] + "' was due");
    return 0;
  }
  if (!expected.reasons.empty()) {
    if (out.ok) finding("returned a value where '" + expected.reasons[0] + "' was due");
    for (const std::string& reason : expected.reasons) {
      if (out.identifier == std::string(plugin.name) + ":" + reason) return 0;
    }
    finding("refused with '" + out.identifier + "' (" + out.message + "), expected :" +
            expected.reasons[0]);
  }
  if (!out.ok) finding("refused a valid call: '" + out.identifier + "' " + out.message);
  const std::vector<double> want = expected.compute(args, expected.reads);
  const std::size_t want_columns =
      expected.result_columns != SIZE_MAX ? expected.result_columns
      : expected.result_rows > 0          ? want.size() / expected.result_rows
                                          : args[1].array.columns;
  if (out.rows != expected.result_rows || out.columns != want_columns) {
    finding("result " + std::to_string(out.rows) + "x" + std::to_string(out.columns) + ", expected " +
            std::to_string(expected.result_rows) + "x" + std::to_string(want_columns));
  }
  // Every value is compared; the tally counts a call's first 64, so that one
  // large result (a kernel matrix with a NaN sigma is NaN throughout) does not
  // outweigh every other call.
  constexpr std::size_t kTalliedPerCall = 64;
  for (std::size_t j = 0; j < want.size(); ++j) {
    const double reference = j < kTalliedPerCall ? g_references(want[j]) : want[j];
    if (bits(out.values[j]) != bits(reference)) {
      char text[160];
      std::snprintf(text, sizeof text, "value %zu: %a, reference loop %a", j, out.values[j], want[j]);
      finding(text);
    }
  }
  return 0;
}
