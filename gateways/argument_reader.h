// Reading a call's arguments: the arity, each input's kind, extents and
// values, checked in the order its declaration (declaration.h) states, each
// refused with its reason (refusal.h) before anything is computed. Reading
// runs in the caller's floating-point environment and computes nothing.
#ifndef RBF_ARGUMENT_READER_H
#define RBF_ARGUMENT_READER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "arguments.h"
#include "declaration.h"
#include "mex.h"
#include "refusal.h"

namespace rbf {
namespace gateway {

// The 32-bit counts and offsets of the arithmetic cover sizes below this.
constexpr std::size_t kSizeLimit = std::size_t{1} << 31;

// Truncates toward zero; NaN, infinities and values whose truncation leaves
// the int32 range all map to INT32_MIN, which every caller treats as "no terms".
inline int32_t count_from_scalar(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The fixed text for a wrong count of outputs, where 1 to `outputs` are taken.
inline const char* outputs_message(int outputs) {
  return outputs == 2 ? " 1 or 2 outputs required." : " 1 output required.";
}

// Steps 1 and 2 of every call, in this order and before any argument is read:
// exactly `inputs` inputs, and 1 output (or 1 to `outputs`, where a call
// returns more than one).
inline void check_arity(int nlhs, int nrhs, int inputs, const char* inputs_message,
                        int outputs = 1) {
  if (nrhs != inputs) mexErrMsgTxt(inputs_message);
  if (nlhs < 1 || nlhs > outputs) mexErrMsgTxt(outputs_message(outputs));
}

// The real data of a point, weight or center argument.
inline const double* real_double_data(const char* plugin, const mxArray* a,
                                      const char* name) {
  if (!mxIsDouble(a) || mxIsComplex(a) || mxIsSparse(a)) {
    refuse(plugin, "invalidType",
           "Argument '%s' must be a real, full double array; got %s of class '%s'.", name,
           kind_of(a), mxGetClassName(a));
  }
  return mxGetPr(a);
}

// The first element of a count or sigma argument, as a double.
inline double scalar_value(const char* plugin, const mxArray* a, const char* name) {
  if (!(mxIsNumeric(a) || mxIsLogical(a)) || mxIsComplex(a) || mxIsSparse(a)) {
    refuse(plugin, "invalidType",
           "Argument '%s' must be a real, full numeric or logical value; got %s of class '%s'.",
           name, kind_of(a), mxGetClassName(a));
  }
  if (mxIsEmpty(a)) {
    char shape[64];
    refuse(plugin, "emptyScalar", "Argument '%s' must not be empty; got an array of size %s.",
           name, shape_of(a, shape));
  }
  return mxGetScalar(a);
}

// A row or column count, checked to fit the arithmetic's 32-bit counts.
inline int32_t dimension(const char* plugin, std::size_t extent, const char* name,
                         const char* what) {
  if (extent >= kSizeLimit) {
    refuse(plugin, "tooLarge", "Argument '%s' has %zu %s; at most 2147483647 are supported.",
           name, extent, what);
  }
  return static_cast<int32_t>(extent);
}

inline int32_t row_count(const char* plugin, const mxArray* a, const char* name) {
  return dimension(plugin, mxGetM(a), name, "rows");
}

inline int32_t column_count(const char* plugin, const mxArray* a, const char* name) {
  return dimension(plugin, mxGetN(a), name, "columns");
}

// Refuses a matrix whose element offsets would not fit in 32 bits. Both
// extents are below 2^31, so their product cannot wrap a 64-bit size_t.
inline void check_element_count(const char* plugin, const mxArray* a, const char* name) {
  const std::size_t elements = mxGetM(a) * mxGetN(a);
  if (elements >= kSizeLimit) {
    refuse(plugin, "tooLarge",
           "Argument '%s' has %zu elements; at most 2147483647 are supported.", name, elements);
  }
}

// Refuses the call unless `a` holds at least `needed` values.
inline void require_values(const char* plugin, const mxArray* a, const char* name,
                           int32_t needed, const char* because) {
  if (needed <= 0) return;
  const std::size_t held = mxGetNumberOfElements(a);
  if (held < static_cast<std::size_t>(needed)) {
    refuse(plugin, "tooShort", "Argument '%s' must hold at least %d value%s (%s); got %zu.",
           name, static_cast<int>(needed), plural(needed), because, held);
  }
}

// Refuses a matrix whose extent (`what`: "row" or "column", `held` of them)
// is not the `wanted` of `other`: a transposed matrix of points is an error
// rather than a wrong answer, and pairs of columns are never read past the
// shorter matrix.
inline void require_extent(const char* plugin, const char* name, std::size_t held,
                           int32_t wanted, const char* what, const char* other) {
  if (held != static_cast<std::size_t>(wanted)) {
    refuse(plugin, "dimensionMismatch",
           "Argument '%s' must have %d %s%s, the %s count of '%s'; got %zu %s%s.", name,
           static_cast<int>(wanted), what, plural(wanted), what, other, held, what,
           plural(static_cast<long long>(held)));
  }
}

inline void require_rows(const char* plugin, const mxArray* a, const char* name, int32_t rows,
                         const char* other) {
  require_extent(plugin, name, mxGetM(a), rows, "row", other);
}

inline void require_columns(const char* plugin, const mxArray* a, const char* name,
                            int32_t columns, const char* other) {
  require_extent(plugin, name, mxGetN(a), columns, "column", other);
}

// The "because" of a step that needs rows-of-`b` values in `a`: "its row
// count", or "the row count of 'b'".
template <std::size_t N>
const char* rows_because(const Declaration& d, const Check& c, char (&text)[N]) {
  if (c.a == c.b) return "its row count";
  std::snprintf(text, N, "the row count of '%s'", d.inputs[c.b].name);
  return text;
}

// Steps 1 and 2 (the counts of inputs and outputs), then every input's kind
// in argument order, then the declaration's steps in its order.
inline Arguments read_arguments(const Declaration& d, int nlhs, int nrhs,
                                const mxArray* const prhs[]) {
  check_arity(nlhs, nrhs, d.input_count, d.inputs_message, d.output_count);
  Arguments a;
  const char* const plugin = d.name;
  for (int i = 0; i < d.input_count; ++i) {
    const Input& in = d.inputs[i];
    switch (in.kind) {
      case Kind::array: a.data[i] = real_double_data(plugin, prhs[i], in.name); break;
      case Kind::scalar: a.value[i] = scalar_value(plugin, prhs[i], in.name); break;
      case Kind::count: a.count = count_from_scalar(scalar_value(plugin, prhs[i], in.name)); break;
    }
  }
  for (int k = 0; k < d.check_count; ++k) {
    const Check& c = d.checks[k];
    const mxArray* const arg = prhs[c.a];
    const char* const name = d.inputs[c.a].name;
    char because[96];
    switch (c.step) {
      case Step::rows: a.rows[c.a] = row_count(plugin, arg, name); break;
      case Step::columns: a.columns[c.a] = column_count(plugin, arg, name); break;
      case Step::elements: check_element_count(plugin, arg, name); break;
      case Step::same_rows:
        require_rows(plugin, arg, name, a.rows[c.b], d.inputs[c.b].name);
        a.rows[c.a] = a.rows[c.b];
        break;
      case Step::same_columns:
        require_columns(plugin, arg, name, a.columns[c.b], d.inputs[c.b].name);
        a.columns[c.a] = a.columns[c.b];
        break;
      case Step::holds_rows_with_terms:
        if (a.terms < 1) break;
        [[fallthrough]];
      case Step::holds_rows:
        require_values(plugin, arg, name, a.rows[c.b], rows_because(d, c, because));
        break;
      case Step::terms_capped: a.terms = a.count < a.columns[c.b] ? a.count : a.columns[c.b]; break;
      case Step::terms_at_most:
        if (a.count > a.columns[c.b]) {
          refuse(plugin, "countTooLarge", "Argument '%s' asks for %d term%s but '%s' has %d column%s.",
                 name, static_cast<int>(a.count), plural(a.count), d.inputs[c.b].name,
                 static_cast<int>(a.columns[c.b]), plural(a.columns[c.b]));
        }
        a.terms = a.count;
        break;
      case Step::holds_terms: require_values(plugin, arg, name, a.terms, "the terms in use"); break;
    }
  }
  return a;
}

}  // namespace gateway
}  // namespace rbf

#endif
