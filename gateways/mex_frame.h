// The frame shared by every plug-in: argument checks, unpacking and
// the result. Only the C Matrix API that MATLAB (mex -R2018a) and
// GNU Octave share is used.
//
// Error identifiers are "<plug-in>:<reason>" with reason one of
//   invalidType   an array is not real, full double; a scalar is not real,
//                 full numeric or logical
//   emptyScalar   count or sigma holds no element
//   tooShort      an array holds fewer values than the call reads
//   countTooLarge the count asks for more columns than centers has
//   tooLarge      a row or column count, or the elements of centers, reach 2^31
//   dimensionMismatch  a matrix of points has another row count than the
//                 matrix it goes with
//   interrupted   the user pressed Ctrl-C during the call (MATLAB; Octave ends
//                 the call with its own interrupt instead)
// The two arity messages are fixed texts without identifier.
//
// Long calls run in chunks (in_interruptible_chunks below) and ask the host
// between chunks whether the user pressed Ctrl-C. The host is known when this
// file is compiled, from the mex.h it includes:
//   GNU Octave (its mex.h defines HAVE_OCTAVE): octave_quit(), which throws
//     Octave's own interrupt exception through mexFunction; Octave frees the
//     call's arrays and returns to the prompt, and a user's try/catch does not
//     catch it, as with Octave's own functions.
//   MATLAB (mex defines MATLAB_MEX_FILE): libut's utIsInterruptPending(), long
//     standing but undocumented (rbfbuild links -lut), then the refusal
//     "<plug-in>:interrupted". Untested here: no MATLAB.
//   The C++ test host (tests/host/mex.h) stands in for MATLAB's query with an
//     interrupt of its own, pending after a chosen number of checks.
//   Any other host: no check; the chunks run straight through.
// The interrupt leaves the gateway by an exception or the host's non-returning
// error call, so no gateway holds an object with a destructor while it
// checks, and every build keeps C++ exceptions on (MSVC /EHs without c: they
// cross extern "C" mexFunction).
//
// The arithmetic runs in the IEEE default floating-point environment
// (fp_environment.h), whatever the caller's: in_default_fp and
// in_interruptible_chunks put it in force around the kernel's work and put
// the caller's back before each interrupt check and at the end, so that every
// exit (result, refusal, interrupt) leaves the caller's environment as it
// was. Argument checks and refusals run in the caller's environment and
// compute nothing.
#ifndef RBF_MEX_FRAME_H
#define RBF_MEX_FRAME_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fp_environment.h"
#include "mex.h"
#include "result_pages.h"
#include "work_chunks.h"

#if defined(HAVE_OCTAVE)
#include <octave/quit.h>
#define RBF_INTERRUPT_OCTAVE 1
#elif defined(MATLAB_MEX_FILE) || defined(RBF_TEST_HOST_INTERRUPT)
// In MATLAB's libut; declared by no header MATLAB ships.
extern "C" bool utIsInterruptPending(void);
#define RBF_INTERRUPT_UT 1
#endif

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

// The host formats the message, printf-style, and sizes it itself, so an
// argument of any length (a class name) comes through whole and nothing is
// allocated here that the host's non-returning error call would leak. Text
// from the call's arguments only ever fills a %s, never the format.
template <typename... Args>
[[noreturn]] void refuse(const char* plugin, const char* reason, const char* format,
                         Args... args) {
  char identifier[64];
  std::snprintf(identifier, sizeof identifier, "%s:%s", plugin, reason);
  if constexpr (sizeof...(args) == 0) {
    mexErrMsgIdAndTxt(identifier, "%s", format);
  } else {
    mexErrMsgIdAndTxt(identifier, format, args...);
  }
  for (;;) {}  // mexErrMsgIdAndTxt does not return
}

// "s" unless count is 1: "1 value", "2 values", "0 columns".
inline const char* plural(long long count) { return count == 1 ? "" : "s"; }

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

// What came, before its class name in a message: "an array", "a sparse
// array", "a complex array", "a sparse complex array".
inline const char* kind_of(const mxArray* a) {
  if (mxIsSparse(a)) return mxIsComplex(a) ? "a sparse complex array" : "a sparse array";
  return mxIsComplex(a) ? "a complex array" : "an array";
}

// Every extent of an array, for messages: "0x3x2". Extents beyond what the
// buffer holds end the text in "x...".
template <std::size_t N>
const char* shape_of(const mxArray* a, char (&text)[N]) {
  static_assert(N >= 32, "room for one extent and the ellipsis");
  const std::size_t count = static_cast<std::size_t>(mxGetNumberOfDimensions(a));
  const mwSize* extents = mxGetDimensions(a);
  std::size_t used = 0;
  text[0] = '\0';
  for (std::size_t k = 0; k < count; ++k) {
    char extent[24];
    const std::size_t length = static_cast<std::size_t>(std::snprintf(
        extent, sizeof extent, k == 0 ? "%zu" : "x%zu", static_cast<std::size_t>(extents[k])));
    const std::size_t ellipsis_room = k + 1 < count ? 4 : 0;  // "x..."
    if (used + length + ellipsis_room >= N) {
      std::memcpy(text + used, "x...", 5);
      break;
    }
    std::memcpy(text + used, extent, length + 1);
    used += length;
  }
  return text;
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

// Refuses a matrix of points whose rows are not the `rows` of `other`, so
// that a transposed matrix is an error rather than a wrong answer.
inline void require_rows(const char* plugin, const mxArray* a, const char* name,
                         int32_t rows, const char* other) {
  const std::size_t held = mxGetM(a);
  if (held != static_cast<std::size_t>(rows)) {
    refuse(plugin, "dimensionMismatch",
           "Argument '%s' must have %d row%s, the row count of '%s'; got %zu row%s.", name,
           static_cast<int>(rows), plural(rows), other, held,
           plural(static_cast<long long>(held)));
  }
}

// The arguments of an expansion, f = sum_i w_i k(c_i, .): weights (prhs[0])
// and centers (prhs[1]), then the point argument where the call has one
// (prhs[2], named `points`; nullptr: none), then count and sigma. Read in
// this one order: the types of weights, centers, the points, count and
// sigma, then the rows, columns and elements of centers.
struct Expansion {
  const double* weights;
  const double* centers;
  const double* points;  // nullptr where the call has no point argument
  int32_t count;         // as given, truncated toward zero (count_from_scalar)
  double sigma;
  int32_t d;             // the rows of centers
  int32_t columns;       // the columns of centers
  // The terms in use where a count beyond the columns is capped.
  int32_t capped_count() const { return count < columns ? count : columns; }
};

inline Expansion expansion_arguments(const char* plugin, const mxArray* const prhs[],
                                     const char* points) {
  Expansion e;
  e.weights = real_double_data(plugin, prhs[0], "weights");
  e.centers = real_double_data(plugin, prhs[1], "centers");
  const int after = points != nullptr ? 3 : 2;
  e.points = points != nullptr ? real_double_data(plugin, prhs[2], points) : nullptr;
  e.count = count_from_scalar(scalar_value(plugin, prhs[after], "count"));
  e.sigma = scalar_value(plugin, prhs[after + 1], "sigma");
  e.d = row_count(plugin, prhs[1], "centers");
  e.columns = column_count(plugin, prhs[1], "centers");
  check_element_count(plugin, prhs[1], "centers");
  return e;
}

// Ends the call the host's way if the user pressed Ctrl-C; returns otherwise.
// MATLAB's pending flag is left set, so that MATLAB also handles the Ctrl-C
// as its own once the call has ended (untested here).
inline void check_interrupt(const char* plugin) {
#if defined(RBF_INTERRUPT_OCTAVE)
  (void)plugin;
  octave_quit();
#elif defined(RBF_INTERRUPT_UT)
  if (utIsInterruptPending()) {
    refuse(plugin, "interrupted", "Interrupted by the user (Ctrl-C); nothing was assigned.");
  }
#else
  (void)plugin;
#endif
}

// Runs work(check) in the default floating-point environment, where check()
// asks the host for an interrupt in the caller's environment; the caller's is
// back in force when work returns or check leaves the call.
template <typename Work>
void in_default_fp_with_checks(const char* plugin, Work work) {
  const fp::Environment caller = fp::enter_default();
  const fp::Environment inside = fp::default_from(caller);
  work([&] {
    fp::leave(caller);
    check_interrupt(plugin);
    fp::set(inside);
  });
  fp::leave(caller);
}

// work() in the default floating-point environment, for a call that asks no
// question: rbfpair's one kernel value, the square root of a norm.
template <typename Work>
double in_default_fp(Work work) {
  const fp::Environment caller = fp::enter_default();
  const double value = work();
  fp::leave(caller);
  return value;
}

// Runs body(first, last) over [0, count) kernel values of d coordinates each,
// in order, in chunks of about a millisecond of work or less, checking for an
// interrupt before each chunk (see work_chunks.h). The body continues a
// running sum held by the caller:
//   double sum = 0.0;
//   in_interruptible_chunks(kName, n, d, [&](int64_t first, int64_t last) {
//     sum = rbf::expansion_value_terms(w, c, d, int32_t(first), int32_t(last), x, s, sum);
//   });
// Capture by reference only: nothing with a destructor may be live when the
// check leaves the call.
template <typename Body>
void in_interruptible_chunks(const char* plugin, int64_t count, int32_t d, Body body) {
  in_default_fp_with_checks(plugin, [&](auto check) {
    in_chunks(count, kernel_values_per_chunk(d), check, body);
  });
}

// The same over the columns of a rows x columns matrix (rbfgram): whole
// columns, whole(j0, j1), as many as a chunk holds where a column fits in
// one, else pieces of at most a chunk's rows, piece(j, i0, i1); with
// lower_triangle, column j's work starts at row j (see in_column_chunks).
template <typename Whole, typename Piece>
void in_interruptible_columns(const char* plugin, int64_t columns, int64_t rows,
                              bool lower_triangle, int32_t d, Whole whole, Piece piece) {
  in_default_fp_with_checks(plugin, [&](auto check) {
    in_column_chunks(columns, rows, lower_triangle, kernel_values_per_chunk(d), check, whole,
                     piece);
  });
}

inline void return_scalar(mxArray* plhs[], double value) {
  plhs[0] = mxCreateDoubleScalar(0.0);
  *mxGetPr(plhs[0]) = value;
}

// The most bytes one array may take: its element offsets must fit the host's
// signed index type (64-bit in Octave 7 and MATLAB; ptrdiff_t generally).
constexpr std::size_t kMaxResultBytes = static_cast<std::size_t>(PTRDIFF_MAX);

// A rows x columns real double result for the caller to fill, every element
// of it: the host leaves it uninitialised (mxCreateUninitNumericMatrix, in
// MATLAB since R2015a and in Octave 7), so its pages are first touched by the
// work, inside the interruptible chunks, and not by a fill before the first
// check. Before asking the host, a result it could not index is refused
// (tooLarge; `from` says which arguments set its size) and the host is asked
// whether the user pressed Ctrl-C. Made before the work: the host frees it if
// the call is interrupted.
inline double* return_matrix_at(const char* plugin, mxArray* plhs[], int index, int32_t rows,
                                int32_t columns, const char* from) {
  const std::size_t m = static_cast<std::size_t>(rows), n = static_cast<std::size_t>(columns);
  if (m != 0 && n > kMaxResultBytes / sizeof(double) / m) {
    refuse(plugin, "tooLarge",
           "The result would be %zu x %zu doubles (%s), more than the %zu bytes an array may "
           "take.",
           m, n, from, kMaxResultBytes);
  }
  check_interrupt(plugin);
  plhs[index] = mxCreateUninitNumericMatrix(m, n, mxDOUBLE_CLASS, mxREAL);
  advise_result_pages(mxGetPr(plhs[index]), m * n * sizeof(double));
  return mxGetPr(plhs[index]);
}

inline double* return_matrix(const char* plugin, mxArray* plhs[], int32_t rows, int32_t columns,
                             const char* from) {
  return return_matrix_at(plugin, plhs, 0, rows, columns, from);
}

// A 1 x columns real double result, as return_matrix.
inline double* return_row(const char* plugin, mxArray* plhs[], int32_t columns, const char* from) {
  return return_matrix(plugin, plhs, 1, columns, from);
}

// The result in place `index` (0 the first) as a 1 x columns row, as
// return_matrix, where the call asked for it (nlhs > index); nullptr where
// it did not.
inline double* return_row_if_asked(const char* plugin, int nlhs, mxArray* plhs[], int index,
                                   int32_t columns, const char* from) {
  if (nlhs <= index) return nullptr;
  return return_matrix_at(plugin, plhs, index, 1, columns, from);
}

// A 1 x 1 struct whose field names[k] holds the text texts[k], k < count.
inline void return_text_fields(mxArray* plhs[], const char* names[], const char* const texts[],
                               int count) {
  plhs[0] = mxCreateStructMatrix(1, 1, count, names);
  for (int k = 0; k < count; ++k) mxSetFieldByNumber(plhs[0], 0, k, mxCreateString(texts[k]));
}

}  // namespace gateway
}  // namespace rbf

#endif
