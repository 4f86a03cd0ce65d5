// The frame shared by the three plug-ins: argument checks, unpacking and
// the scalar result. Only the C Matrix API that MATLAB (mex -R2018a) and
// GNU Octave share is used.
//
// Error identifiers are "<plug-in>:<reason>" with reason one of
//   invalidType   an array is not real, full double; a scalar is not real,
//                 full numeric or logical
//   emptyScalar   count or sigma holds no element
//   tooShort      an array holds fewer values than the call reads
//   countTooLarge the count asks for more columns than centers has
//   tooLarge      a row or column count, or the elements of centers, reach 2^31
//   dimensionMismatch  a matrix of points has another row count than centers
// The two arity messages are fixed texts without identifier.
#ifndef RBF_MEX_FRAME_H
#define RBF_MEX_FRAME_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "mex.h"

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

// mexErrMsgIdAndTxt formats printf-style; the text is formatted here so that
// a '%' in it is never read as a directive.
template <typename... Args>
[[noreturn]] void refuse(const char* plugin, const char* reason, const char* format,
                         Args... args) {
  char identifier[64];
  char message[320];
  std::snprintf(identifier, sizeof identifier, "%s:%s", plugin, reason);
  std::snprintf(message, sizeof message, format, args...);
  mexErrMsgIdAndTxt(identifier, "%s", message);
  for (;;) {}  // mexErrMsgIdAndTxt does not return
}

// Steps 1 and 2 of every call, in this order and before any argument is read.
inline void check_arity(int nlhs, int nrhs, int inputs, const char* inputs_message) {
  if (nrhs != inputs) mexErrMsgTxt(inputs_message);
  if (nlhs != 1) mexErrMsgTxt(" 1 output required.");
}

// Describes what came, for messages: "a sparse double array", "a 'cell' array".
inline const char* kind_of(const mxArray* a, char (&buffer)[64]) {
  const char* complexity = mxIsComplex(a) ? "complex " : "";
  const char* sparsity = mxIsSparse(a) ? "sparse " : "";
  std::snprintf(buffer, sizeof buffer, "a %s%s'%s' array", sparsity, complexity,
                mxGetClassName(a));
  return buffer;
}

// The real data of a point, weight or center argument.
inline const double* real_double_data(const char* plugin, const mxArray* a,
                                      const char* name) {
  if (!mxIsDouble(a) || mxIsComplex(a) || mxIsSparse(a)) {
    char kind[64];
    refuse(plugin, "invalidType", "Argument '%s' must be a real, full double array; got %s.",
           name, kind_of(a, kind));
  }
  return mxGetPr(a);
}

// The first element of a count or sigma argument, as a double.
inline double scalar_value(const char* plugin, const mxArray* a, const char* name) {
  if (!(mxIsNumeric(a) || mxIsLogical(a)) || mxIsComplex(a) || mxIsSparse(a)) {
    char kind[64];
    refuse(plugin, "invalidType",
           "Argument '%s' must be a real, full numeric or logical value; got %s.", name,
           kind_of(a, kind));
  }
  if (mxIsEmpty(a)) {
    refuse(plugin, "emptyScalar", "Argument '%s' must not be empty; got a %zux%zu array.",
           name, static_cast<std::size_t>(mxGetM(a)), static_cast<std::size_t>(mxGetN(a)));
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
    refuse(plugin, "tooShort", "Argument '%s' must hold at least %d values (%s); got %zu.",
           name, static_cast<int>(needed), because, held);
  }
}

// Refuses a matrix of points whose rows are not the `rows` of `other`, so
// that a transposed matrix is an error rather than a wrong answer.
inline void require_rows(const char* plugin, const mxArray* a, const char* name,
                         int32_t rows, const char* other) {
  const std::size_t held = mxGetM(a);
  if (held != static_cast<std::size_t>(rows)) {
    refuse(plugin, "dimensionMismatch",
           "Argument '%s' must have %d %s, the row count of '%s'; got %zu %s.", name,
           static_cast<int>(rows), rows == 1 ? "row" : "rows", other, held,
           held == 1 ? "row" : "rows");
  }
}

inline void return_scalar(mxArray* plhs[], double value) {
  plhs[0] = mxCreateDoubleScalar(0.0);
  *mxGetPr(plhs[0]) = value;
}

// A 1 x columns real double result; returns its data for the caller to fill.
inline double* return_row(mxArray* plhs[], int32_t columns) {
  plhs[0] = mxCreateDoubleMatrix(1, static_cast<mwSize>(columns), mxREAL);
  return mxGetPr(plhs[0]);
}

}  // namespace gateway
}  // namespace rbf

#endif
