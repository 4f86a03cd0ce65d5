// What a plug-in takes, checks and returns, stated once in gateways/<name>.decl
// and read from there by the gateway (declared.h), the C++ tests, the fuzz
// targets, the Octave tests, the soak, rbfcluster and the build's lists of
// plug-ins. A .decl file is a list of lines, each one statement (or a //
// comment), read both by the C++ preprocessor and by a line's regular
// expression ^RBF_(\w+)\((.*)\)$ elsewhere, so it holds nothing else:
//
//   RBF_PLUGIN(name)               the plug-in, named as its file
//   RBF_INPUT(name, kind)          its inputs, in argument order; kind:
//     array    a real, full double array (its data is read)     invalidType
//     scalar   a real, full numeric or logical array, not empty, its first
//              element taken as a double                        invalidType, emptyScalar
//     count    a scalar, truncated toward zero to int32 (NaN, +-Inf and
//              values outside int32: no terms)                  invalidType, emptyScalar
//   Every input's kind is checked first, in argument order; then
//   RBF_CHECK(step, a[, b])        the steps, in the order they are checked:
//     rows a          a's rows below 2^31                       tooLarge
//     columns a       a's columns (all trailing extents) below 2^31  tooLarge
//     elements a      a's rows times columns below 2^31         tooLarge
//     same_rows a b   a has the rows of b (checked by rows b)   dimensionMismatch
//     same_columns a b   a has the columns of b (checked by columns b)  dimensionMismatch
//     holds_rows a b  a holds at least rows-of-b values         tooShort
//     holds_rows_with_terms a b   the same, only where terms >= 1    tooShort
//     terms_capped c a   terms = min(count c, columns of a)     (none)
//     terms_at_most c a  terms = count c, at most a's columns   countTooLarge
//     holds_terms a   a holds at least terms values, where terms >= 1  tooShort
//   RBF_OUTPUT(name, rows, columns)   the first result and its size, each
//   RBF_OUTPUT_IF_ASKED(name, rows, columns)  extent `one`, rows_of(a) or
//                                  columns_of(a); a further result the
//                                  caller may leave off. A result of
//                                  one x one is a scalar.
//   RBF_EXAMPLE(a, rows, columns, values...)  a valid call: each input's
//                                  extents and its values in storage order
//   RBF_SPLIT(a[, b...])           rbfcluster's split: the columns of these
//                                  inputs go to chunks together, and every
//                                  result is joined by columns
//   RBF_SPLIT_LOCAL_PAYS(yes|no)   whether splitting over local worker
//                                  processes pays (doc/scale-out.md)
//
// Sizes (rows, columns) of an input are known to a later step only once a
// step has checked them (rows, columns, same_rows, same_columns), as the gateway reads
// them in that order. The identifiers are "<plug-in>:<reason>" with the
// reasons above; the wrong number of inputs or outputs gives the fixed texts
// " N inputs required." and " 1 output required." (" 1 or 2 outputs
// required." where one result may be left off), before any input is read.
//
// A Declaration holds its texts and lists by value, with no pointer, so that
// a plug-in's declaration is read-only data with nothing to relocate when
// the host loads it.
#ifndef RBF_DECLARATION_H
#define RBF_DECLARATION_H

#include <cstddef>
#include <initializer_list>

namespace rbf {
namespace gateway {

enum class Kind { array, scalar, count };

enum class Step {
  rows,
  columns,
  elements,
  same_rows,
  same_columns,
  holds_rows,
  holds_rows_with_terms,
  terms_capped,
  terms_at_most,
  holds_terms,
};

// An input's position in the call; none where a statement has no second.
constexpr int none = -1;

constexpr int kMaxInputs = 8;
constexpr int kMaxChecks = 16;
constexpr int kMaxOutputs = 2;
constexpr int kMaxExampleValues = 24;
constexpr std::size_t kMaxName = 24;

// Copies a name into a declaration; one too long for it stops the compile
// (a throw is not a constant expression).
template <std::size_t N>
constexpr void copy_text(char (&to)[N], const char* from) {
  std::size_t i = 0;
  for (; from[i] != '\0'; ++i) {
    if (i + 1 == N) throw "a name too long for a declaration";
    to[i] = from[i];
  }
  to[i] = '\0';
}

constexpr bool same_text(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

struct Input {
  char name[kMaxName];
  Kind kind;
};

struct Check {
  Step step;
  int a;
  int b = none;
};

// One extent of a result: 1, or the rows or columns of an input.
struct Extent {
  enum Of { one_, rows_, columns_ } of;
  int input;
};
constexpr Extent one{Extent::one_, none};
constexpr Extent rows_of(int input) { return Extent{Extent::rows_, input}; }
constexpr Extent columns_of(int input) { return Extent{Extent::columns_, input}; }

struct Output {
  char name[kMaxName];
  Extent rows;
  Extent columns;
  bool if_asked;
  constexpr bool scalar() const { return rows.of == Extent::one_ && columns.of == Extent::one_; }
};

struct Example {
  std::size_t rows;
  std::size_t columns;
  double values[kMaxExampleValues];
  int count;  // of values
  bool given;
};

struct Declaration {
  char name[kMaxName];
  Input inputs[kMaxInputs];
  int input_count;
  Check checks[kMaxChecks];
  int check_count;
  Output outputs[kMaxOutputs];
  int output_count;
  Example examples[kMaxInputs];  // by input position
  char inputs_message[kMaxName];   // " 5 inputs required."
  char outputs_message[kMaxName + 8];  // " 1 output required." or " 1 or 2 outputs required."

  constexpr int index_of(const char* input) const {
    for (int i = 0; i < input_count; ++i) {
      if (same_text(inputs[i].name, input)) return i;
    }
    return none;
  }

  // The statements of a .decl file, in its order (declared.h).
  constexpr void plugin(const char* text) { copy_text(name, text); }
  constexpr void input(const char* text, Kind kind) {
    if (input_count == kMaxInputs) throw "too many inputs for a declaration";
    copy_text(inputs[input_count].name, text);
    inputs[input_count].kind = kind;
    ++input_count;
  }
  constexpr void check(Check c) {
    if (check_count == kMaxChecks) throw "too many checks for a declaration";
    checks[check_count++] = c;
  }
  constexpr void output(const char* text, Extent rows, Extent columns, bool if_asked) {
    if (output_count == kMaxOutputs) throw "at most two results, the second one the caller may leave off";
    copy_text(outputs[output_count].name, text);
    outputs[output_count].rows = rows;
    outputs[output_count].columns = columns;
    outputs[output_count].if_asked = if_asked;
    ++output_count;
  }
  constexpr void example(int input, std::size_t rows, std::size_t columns,
                         std::initializer_list<double> values) {
    Example& e = examples[input];
    e.rows = rows;
    e.columns = columns;
    e.count = 0;
    for (double v : values) {
      if (e.count == kMaxExampleValues) throw "an example too long for a declaration";
      e.values[e.count++] = v;
    }
    e.given = true;
  }
  // The arity texts, once the inputs and outputs are known.
  constexpr void finish() {
    const char* const inputs_texts[] = {" 0 inputs required.", " 1 input required.",
                                        " 2 inputs required.", " 3 inputs required.",
                                        " 4 inputs required.", " 5 inputs required.",
                                        " 6 inputs required.", " 7 inputs required.",
                                        " 8 inputs required."};
    copy_text(inputs_message, inputs_texts[input_count]);
    if (output_count == 0) throw "a declaration without a result";
    if (outputs[0].if_asked) throw "the first result is always made";
    copy_text(outputs_message, output_count == 2 ? " 1 or 2 outputs required." : " 1 output required.");
  }
};

}  // namespace gateway
}  // namespace rbf

#endif
