// libFuzzer target for one plug-in, chosen at build time: RBF_FUZZ_ENTRY is
// its renamed mexFunction, RBF_FUZZ_DECLARATION its declaration
// (gateways/<name>.decl), from which this file predicts every call's
// outcome. mexFunction is called through the test host with arity, classes,
// complexity, sparsity, extents and values decoded from the fuzzer's bytes.
// Each call must end in one of
//   - the fixed arity message, when nrhs or nlhs is wrong;
//   - the refusal, identifier and message, of the first declared check the
//     arguments fail: the kinds in argument order, then the steps in order
//     (their meaning as gateways/declaration.h states it, implemented here
//     over the decoded arguments), then a result too large to index;
//   - the declared results, of the declared sizes, whose values have
//     exactly the bits of the plug-in's reference call (reference_calls.h),
//     NaN folded; for a plug-in without one there, exactly the bits of the
//     same call made again (NaN not folded);
//   - "<plug-in>:interrupted", only for a valid call while the test host's
//     stand-in interrupt (armed by a last byte) was pending, at the question
//     that found it pending.
// Two array inputs whose rows a step ties together (same_rows, holds_rows)
// may be the very same array, as rbfgram(A, A, s) passes it.
// Anything else aborts, which libFuzzer reports with the input that did it;
// a read outside an array's data is caught by AddressSanitizer first.
//
// Arrays hold all their data up to kMaterialized elements, as in a real host.
// Larger ones (extents up to 2^40) are hollow: no data, except, when the call
// is valid, exactly the values the call is entitled to read.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#define RBF_DECLARATION RBF_FUZZ_DECLARATION
#include "declared.h"
#include "reference.h"
#include "reference_calls.h"
#include "test_host.h"

extern "C" void RBF_FUZZ_ENTRY(int, mxArray*[], int, const mxArray*[]);

static_assert(fuzzref::same_text(declared::kName, RBF_FUZZ_NAME),
              "the RBF_PLUGIN of " RBF_FUZZ_DECLARATION " is not the name of its file");
// A plug-in without a reference call is held to its own repeated call.
constexpr fuzzref::Reference kReference = fuzzref::reference_of(declared::kName);

namespace {

using rbf::gateway::Check;
using rbf::gateway::Extent;
using rbf::gateway::Kind;
using rbf::gateway::Step;
using testhost::Array;

const rbf::gateway::Declaration& kPlugin = declared::kDeclaration;
constexpr int kInputs = declared::kInputCount;

constexpr std::size_t kLimit = std::size_t{1} << 31;
constexpr std::size_t kMaterialized = std::size_t{1} << 17;
constexpr std::size_t kMaxResultDoubles = static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(double);
// A valid call's kernel work is at most the product of its two largest
// reads or its terms (the norm's n by d*n, or n by n where d = 0; a kernel
// matrix's d*m by d*n). Above this bound a call would take seconds under
// the fuzzer's instrumentation (a norm of 2^16 centers with d = 0 took 4
// minutes, past the smoke run's timeout), and is not run.
constexpr double kMaxWork = 33554432.0;  // 2^25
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

uint64_t raw_bits(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

[[noreturn]] void finding(const std::string& what) {
  std::fprintf(stderr, "finding in %s: %s\n", kPlugin.name, what.c_str());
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

template <typename... Values>
std::string text(const char* format, Values... values) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

const char* plural(long long count) { return count == 1 ? "" : "s"; }

const char* kind_of(const Array& a) {
  if (a.sparse) return a.complex ? "a sparse complex array" : "a sparse array";
  return a.complex ? "a complex array" : "an array";
}

// What the declaration says of a call: the refusal it deserves, or, for a
// valid call, its terms, what it may read of each input and its results.
struct Prediction {
  bool refused = false;
  std::string identifier;
  std::string message;
  bool message_is_prefix = false;  // a result too large: its text after the sizes is free
  bool interrupt_may_come_first = false;  // a question is asked before the refusal
  int32_t terms = 0;
  std::vector<std::size_t> reads;  // per input, the values a valid call may read
  int results = 0;                 // the results the call gives
  std::size_t rows[2] = {0, 0};    // of each declared result
  std::size_t columns[2] = {0, 0};
};

struct Oracle {
  const std::vector<Argument>& args;
  Prediction p;

  std::size_t rows(int i) const { return args[i].array.rows; }
  std::size_t columns(int i) const { return args[i].array.columns; }
  const char* name(int i) const { return kPlugin.inputs[i].name; }
  double first(int i) const { return args[i].array.real[0]; }

  bool refuse(const char* reason, std::string message) {
    p.refused = true;
    p.identifier = std::string(kPlugin.name) + ":" + reason;
    p.message = std::move(message);
    return true;
  }

  // An input of the wrong kind, in argument order.
  bool kinds() {
    for (int i = 0; i < kInputs; ++i) {
      const Array& a = args[i].array;
      if (kPlugin.inputs[i].kind == Kind::array) {
        if (!real_full_double(args[i])) {
          return refuse("invalidType",
                        text("Argument '%s' must be a real, full double array; got %s of class '%s'.",
                             name(i), kind_of(a), a.class_name.c_str()));
        }
        continue;
      }
      if (!real_full_scalar(args[i])) {
        return refuse("invalidType", text("Argument '%s' must be a real, full numeric or logical "
                                          "value; got %s of class '%s'.",
                                          name(i), kind_of(a), a.class_name.c_str()));
      }
      if (args[i].elements == 0) {
        return refuse("emptyScalar", text("Argument '%s' must not be empty; got an array of size %zux%zu.",
                                          name(i), a.rows, a.columns));
      }
    }
    return false;
  }

  bool too_large(int i, std::size_t extent, const char* what) {
    if (extent < kLimit) return false;
    return refuse("tooLarge", text("Argument '%s' has %zu %s; at most 2147483647 are supported.",
                                   name(i), extent, what));
  }

  bool holds(int i, std::size_t needed, const std::string& because) {
    if (needed == 0 || args[i].elements >= needed) return false;
    return refuse("tooShort", text("Argument '%s' must hold at least %zu value%s (%s); got %zu.", name(i),
                                   needed, plural(static_cast<long long>(needed)), because.c_str(),
                                   args[i].elements));
  }

  std::string row_count_of(int a, int b) const {
    return a == b ? std::string("its row count") : "the row count of '" + std::string(name(b)) + "'";
  }

  // The first step the arguments fail, in declared order.
  bool step(const Check& c) {
    switch (c.step) {
      case Step::rows:
        return too_large(c.a, rows(c.a), "rows");
      case Step::columns:
        return too_large(c.a, columns(c.a), "columns");
      case Step::elements:
        return too_large(c.a, rows(c.a) * columns(c.a), "elements");
      case Step::same_rows:
        if (rows(c.a) == rows(c.b)) return false;
        return refuse("dimensionMismatch",
                      text("Argument '%s' must have %zu row%s, the row count of '%s'; got %zu row%s.",
                           name(c.a), rows(c.b), plural(static_cast<long long>(rows(c.b))), name(c.b),
                           rows(c.a), plural(static_cast<long long>(rows(c.a)))));
      case Step::same_columns:
        if (columns(c.a) == columns(c.b)) return false;
        return refuse("dimensionMismatch",
                      text("Argument '%s' must have %zu column%s, the column count of '%s'; got %zu column%s.",
                           name(c.a), columns(c.b), plural(static_cast<long long>(columns(c.b))), name(c.b),
                           columns(c.a), plural(static_cast<long long>(columns(c.a)))));
      case Step::holds_rows:
        return holds(c.a, rows(c.b), row_count_of(c.a, c.b));
      case Step::holds_rows_with_terms:
        return p.terms >= 1 && holds(c.a, rows(c.b), row_count_of(c.a, c.b));
      case Step::terms_capped:
        p.terms = static_cast<int32_t>(
            std::min<int64_t>(converted_count(first(c.a)), static_cast<int64_t>(columns(c.b))));
        return false;
      case Step::terms_at_most: {
        p.terms = converted_count(first(c.a));
        const std::size_t available = columns(c.b);
        if (p.terms <= static_cast<int64_t>(available)) return false;
        return refuse("countTooLarge", text("Argument '%s' asks for %d term%s but '%s' has %zu column%s.",
                                            name(c.a), p.terms, plural(p.terms), name(c.b), available,
                                            plural(static_cast<long long>(available))));
      }
      case Step::holds_terms:
        return p.terms >= 1 && holds(c.a, static_cast<std::size_t>(p.terms), "the terms in use");
    }
    finding("a step this file does not know");
  }

  std::size_t extent(const Extent& e) const {
    switch (e.of) {
      case Extent::one_:
        return 1;
      case Extent::rows_:
        return rows(e.input);
      case Extent::columns_:
        return columns(e.input);
    }
    finding("an extent this file does not know");
  }

  // The results' sizes, and a result the host could not index refused, in
  // the order they are made; each matrix result asks for an interrupt once made.
  bool results(int nlhs) {
    bool asked_before = false;
    for (int k = 0; k < kPlugin.output_count; ++k) {
      p.rows[k] = extent(kPlugin.outputs[k].rows);
      p.columns[k] = extent(kPlugin.outputs[k].columns);
      if (kPlugin.outputs[k].if_asked && nlhs <= k) continue;
      p.results = k + 1;
      if (p.rows[k] != 0 && p.columns[k] > kMaxResultDoubles / p.rows[k]) {
        p.interrupt_may_come_first = asked_before;
        p.message_is_prefix = true;
        return refuse("tooLarge", text("The result would be %zu x %zu doubles (", p.rows[k], p.columns[k]));
      }
      asked_before = asked_before || !kPlugin.outputs[k].scalar();
    }
    return false;
  }

  // What a valid call may read: one value of a scalar or count; of an
  // array, what a holds step requires of it, the terms' columns of the
  // array the terms are taken from, and otherwise all of it, where every
  // result has values and the terms (where declared) are at least one.
  void reads() {
    bool some_result_empty = false;
    for (int k = 0; k < p.results; ++k) some_result_empty |= p.rows[k] * p.columns[k] == 0;
    bool has_terms = false;
    for (int s = 0; s < kPlugin.check_count; ++s) {
      has_terms |= kPlugin.checks[s].step == Step::terms_capped || kPlugin.checks[s].step == Step::terms_at_most;
    }
    const std::size_t terms = p.terms > 0 ? static_cast<std::size_t>(p.terms) : 0;
    p.reads.assign(kInputs, 0);
    for (int i = 0; i < kInputs; ++i) {
      if (kPlugin.inputs[i].kind != Kind::array) {
        p.reads[i] = 1;
        continue;
      }
      bool bounded = false;
      std::size_t bound = 0;
      for (int s = 0; s < kPlugin.check_count; ++s) {
        const Check& c = kPlugin.checks[s];
        const bool terms_from_here = (c.step == Step::terms_capped || c.step == Step::terms_at_most) && c.b == i;
        if (c.a != i && !terms_from_here) continue;
        if (c.step == Step::holds_rows) bounded = true, bound = std::max(bound, rows(c.b));
        if (c.step == Step::holds_rows_with_terms) bounded = true, bound = std::max(bound, terms >= 1 ? rows(c.b) : 0);
        if (c.step == Step::holds_terms) bounded = true, bound = std::max(bound, terms);
        if (terms_from_here) bounded = true, bound = std::max(bound, terms * rows(i));
      }
      const bool all = !some_result_empty && (!has_terms || terms >= 1);
      p.reads[i] = bounded ? bound : all ? args[i].elements : 0;
    }
  }

  Prediction predict(int nlhs) {
    if (kinds()) return p;
    for (int s = 0; s < kPlugin.check_count; ++s) {
      if (step(kPlugin.checks[s])) return p;
    }
    if (results(nlhs)) return p;
    reads();
    return p;
  }
};

// The pairs of array inputs a step ties by their rows, which a call may
// pass as the very same array: (earlier, later).
std::vector<std::pair<int, int>> same_role_pairs() {
  std::vector<std::pair<int, int>> pairs;
  for (int s = 0; s < kPlugin.check_count; ++s) {
    const Check& c = kPlugin.checks[s];
    if (c.step != Step::same_rows && c.step != Step::holds_rows && c.step != Step::holds_rows_with_terms) continue;
    if (c.a == c.b || kPlugin.inputs[c.a].kind != Kind::array || kPlugin.inputs[c.b].kind != Kind::array) continue;
    const std::pair<int, int> pair{std::min(c.a, c.b), std::max(c.a, c.b)};
    if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(pair);
  }
  return pairs;
}
const std::vector<std::pair<int, int>> kSameRole = same_role_pairs();

// A scalar or count of the right kind is read as soon as it passed its own
// checks, whatever comes later: a hollow one holds its first value.
void give_hollow_scalars_their_first(std::vector<Argument>& args, FuzzedDataProvider& in) {
  for (int i = 0; i < kInputs; ++i) {
    Argument& a = args[i];
    if (kPlugin.inputs[i].kind != Kind::array && a.hollow && real_full_scalar(a) && a.elements > 0) {
      a.array.real = {stored_as(a.array.class_name, decode_value(in))};
    }
  }
}

// The values a valid call reads, behind a hollow array's extents.
bool give_hollow_arrays_their_reads(std::vector<Argument>& args, const std::vector<std::size_t>& reads,
                                    FuzzedDataProvider& in) {
  for (int i = 0; i < kInputs; ++i) {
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
  std::fprintf(stderr, "%s nlhs=%d:", kPlugin.name, nlhs);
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

  const uint8_t arity = in.ConsumeIntegral<uint8_t>();
  int nrhs = kInputs;
  int nlhs = 1;
  if (arity >= 224) {
    nrhs = arity % (kMaxArguments + 1);
    nlhs = (arity / 8) % 4;
  }
  std::vector<Argument> args;
  for (int i = 0; i < nrhs; ++i) args.push_back(decode_argument(in));
  const bool arity_ok = nrhs == kInputs && nlhs >= 1 && nlhs <= kPlugin.output_count;
  // 0: every input its own array; k: the k-th pair of kSameRole one array.
  int alias = 0;
  if (nrhs == kInputs && !kSameRole.empty()) alias = in.ConsumeIntegral<uint8_t>() % (kSameRole.size() + 1);
  const auto share = [&] {
    if (alias > 0) args[kSameRole[alias - 1].second] = args[kSameRole[alias - 1].first];
  };
  share();

  Prediction expected;
  if (arity_ok) {
    give_hollow_scalars_their_first(args, in);
    expected = Oracle{args, {}}.predict(nlhs);
    if (!expected.refused) {
      // A valid call's result of more values than arrays hold here is not run.
      for (int k = 0; k < kPlugin.output_count; ++k) {
        if (expected.rows[k] * expected.columns[k] > kMaterialized) return 0;
      }
      std::vector<std::size_t> reads = expected.reads;
      if (alias > 0) {
        const auto [from, to] = kSameRole[alias - 1];
        reads[from] = std::max(reads[from], reads[to]);
      }
      // The terms count too: with no coordinates (d = 0) the norm reads no
      // centers, but still forms terms x terms kernel values.
      std::vector<double> largest(reads.begin(), reads.end());
      largest.push_back(expected.terms > 0 ? expected.terms : 0);
      std::sort(largest.begin(), largest.end(), std::greater<double>());
      if (largest[0] * largest[1] > kMaxWork) return 0;
      if (!give_hollow_arrays_their_reads(args, reads, in)) return 0;
      share();  // with the values given to the hollow array
    }
  }

  // Sometimes the user presses Ctrl-C: pending from the k-th question on.
  const uint8_t interrupt = in.ConsumeIntegral<uint8_t>();
  const long interrupt_after = interrupt >= 224 ? interrupt % 4 : -1;
  testhost::interrupt_after(interrupt_after);

  std::vector<const Array*> pointers;
  for (const Argument& a : args) pointers.push_back(&a.array);
  if (alias > 0) pointers[kSameRole[alias - 1].second] = pointers[kSameRole[alias - 1].first];
  const testhost::Outcome out = testhost::call(RBF_FUZZ_ENTRY, nlhs, pointers);
  const bool interrupted = out.identifier == std::string(kPlugin.name) + ":interrupted";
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
    const char* message = nrhs != kInputs ? kPlugin.inputs_message : kPlugin.outputs_message;
    if (out.ok || !out.identifier.empty() || out.message != message) {
      finding("nlhs=" + std::to_string(nlhs) + " nrhs=" + std::to_string(nrhs) + " gave '" +
              out.identifier + "' " + out.message + ", expected" + message);
    }
    return 0;
  }
  if (interrupted) {
    if (expected.refused && !expected.interrupt_may_come_first) {
      finding("interrupted where '" + expected.identifier + "' was due");
    }
    return 0;
  }
  if (expected.refused) {
    if (out.ok) finding("returned a value where '" + expected.identifier + "' was due");
    const bool message_ok = expected.message_is_prefix
                                ? out.message.compare(0, expected.message.size(), expected.message) == 0
                                : out.message == expected.message;
    if (out.identifier != expected.identifier || !message_ok) {
      finding("refused with '" + out.identifier + "' (" + out.message + "), expected '" +
              expected.identifier + "' (" + expected.message + (expected.message_is_prefix ? "...)" : ")"));
    }
    return 0;
  }
  if (!out.ok) finding("refused a valid call: '" + out.identifier + "' " + out.message);

  std::vector<double> want[2];
  if (kReference != nullptr) {
    std::vector<fuzzref::Input> inputs;
    for (const Argument& a : args) {
      inputs.push_back({a.array.real.data(), a.array.rows, a.array.columns,
                        a.array.real.empty() ? 0.0 : a.array.real[0]});
    }
    for (int k = 0; k < kPlugin.output_count; ++k) want[k].assign(expected.rows[k] * expected.columns[k], 0.0);
    kReference(fuzzref::Call{&kPlugin, inputs.data(), expected.terms}, want);
  } else {
    const testhost::Outcome again = testhost::call(RBF_FUZZ_ENTRY, nlhs, pointers);
    if (!again.ok) finding("refused the same valid call again: '" + again.identifier + "' " + again.message);
    want[0] = again.values;
    want[1] = again.second_values;
  }

  const std::size_t got_rows[2] = {out.rows, out.second_rows};
  const std::size_t got_columns[2] = {out.columns, out.second_columns};
  const std::vector<double>* got[2] = {&out.values, &out.second_values};
  // Every value is compared; the tally counts a call's first 64, so that one
  // large result (a kernel matrix with a NaN sigma is NaN throughout) does not
  // outweigh every other call.
  constexpr std::size_t kTalliedPerCall = 64;
  std::size_t tallied = 0;
  for (int k = 0; k < expected.results; ++k) {
    const char* result = kPlugin.outputs[k].name;
    if (got_rows[k] != expected.rows[k] || got_columns[k] != expected.columns[k] ||
        got[k]->size() != want[k].size()) {
      finding(std::string("result ") + result + " " + std::to_string(got_rows[k]) + "x" +
              std::to_string(got_columns[k]) + ", expected " + std::to_string(expected.rows[k]) + "x" +
              std::to_string(expected.columns[k]));
    }
    for (std::size_t j = 0; j < want[k].size(); ++j) {
      const double reference = tallied++ < kTalliedPerCall ? g_references(want[k][j]) : want[k][j];
      const bool same = kReference != nullptr ? bits((*got[k])[j]) == bits(reference)
                                              : raw_bits((*got[k])[j]) == raw_bits(reference);
      if (!same) {
        char message[160];
        std::snprintf(message, sizeof message, "%s value %zu: %a, %s %a", result, j, (*got[k])[j],
                      kReference != nullptr ? "reference loop" : "the same call again", want[k][j]);
        finding(message);
      }
    }
  }
  return 0;
}
