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
// step has checked them (rows, columns, same_rows), as the gateway reads
// them in that order. The identifiers are "<plug-in>:<reason>" with the
// reasons above; the wrong number of inputs or outputs gives the fixed texts
// " N inputs required." and " 1 output required." (" 1 or 2 outputs
// required." where one result may be left off), before any input is read.
#ifndef RBF_DECLARATION_H
#define RBF_DECLARATION_H

#include <cstddef>

namespace rbf {
namespace gateway {

enum class Kind { array, scalar, count };

enum class Step {
  rows,
  columns,
  elements,
  same_rows,
  holds_rows,
  holds_rows_with_terms,
  terms_capped,
  terms_at_most,
  holds_terms,
};

// An input's position in the call; none where a statement has no second.
constexpr int none = -1;

struct Input {
  const char* name;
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
  const char* name;
  Extent rows;
  Extent columns;
  bool if_asked;
  bool scalar() const { return rows.of == Extent::one_ && columns.of == Extent::one_; }
};

struct Example {
  int input;
  std::size_t rows;
  std::size_t columns;
  const double* values;
  std::size_t count;
};

struct Declaration {
  const char* name;
  const Input* inputs;
  int input_count;
  const Check* checks;
  int check_count;
  const Output* outputs;
  int output_count;
  const Example* examples;
  int example_count;
  const char* inputs_message;   // " 5 inputs required."
  const char* outputs_message;  // " 1 output required." or " 1 or 2 outputs required."

  int index_of(const char* input) const {
    for (int i = 0; i < input_count; ++i) {
      const char *p = inputs[i].name, *q = input;
      while (*p != '\0' && *p == *q) ++p, ++q;
      if (*p == *q) return i;
    }
    return none;
  }
};

}  // namespace gateway
}  // namespace rbf

#endif
