// What surrounds a call's work on the host's side: the IEEE default
// floating-point environment around the arithmetic, the host asked for
// Ctrl-C between chunks, and the results made for the work to fill.
#ifndef RBF_HOST_BRACKET_H
#define RBF_HOST_BRACKET_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fp_environment.h"
#include "mex.h"
#include "refusal.h"
#include "result_pages.h"
#include "system_memory.h"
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

// The environment the work runs in: the IEEE default. A test's build
// without the switch (RBF_TEST_WITHOUT_DEFAULT_FP_SWITCH) computes in the
// caller's own instead, so that the test can show its inputs tell the two
// apart.
inline fp::Environment enter_work_environment() {
#if defined(RBF_TEST_WITHOUT_DEFAULT_FP_SWITCH)
  return fp::current();
#else
  return fp::enter_default();
#endif
}

inline fp::Environment work_environment(const fp::Environment& caller) {
#if defined(RBF_TEST_WITHOUT_DEFAULT_FP_SWITCH)
  return caller;
#else
  return fp::default_from(caller);
#endif
}

// Runs work(check) in the default floating-point environment, where check()
// asks the host for an interrupt in the caller's environment; the caller's is
// back in force when work returns or check leaves the call.
template <typename Work>
void in_default_fp_with_checks(const char* plugin, Work work) {
  const fp::Environment caller = enter_work_environment();
  const fp::Environment inside = work_environment(caller);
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
  const fp::Environment caller = enter_work_environment();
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

inline void return_scalar_at(mxArray* plhs[], int index, double value) {
  plhs[index] = mxCreateDoubleScalar(0.0);
  *mxGetPr(plhs[index]) = value;
}

// The most bytes one array may take: its element offsets must fit the host's
// signed index type (64-bit in Octave 7 and MATLAB; ptrdiff_t generally).
constexpr std::size_t kMaxResultBytes = static_cast<std::size_t>(PTRDIFF_MAX);

// A rows x columns real double result for the caller to fill, every element
// of it: the host leaves it uninitialised (mxCreateUninitNumericMatrix, in
// MATLAB since R2015a and in Octave 7), so its pages are first touched by the
// work, inside the interruptible chunks, and not by a fill before the first
// check. Before asking the host, a result it could not index, or one larger
// than the memory the system has (system_memory.h), is refused (tooLarge;
// `from` says which arguments set its size), so that a caller's try/catch
// sees the reason instead of the host's allocation failure; then the host is
// asked whether the user pressed Ctrl-C. Made before the work: the host frees
// it if the call is interrupted.
inline double* return_matrix_at(const char* plugin, mxArray* plhs[], int index, int32_t rows,
                                int32_t columns, const char* from) {
  const std::size_t m = static_cast<std::size_t>(rows), n = static_cast<std::size_t>(columns);
  if (m != 0 && n > kMaxResultBytes / sizeof(double) / m) {
    refuse(plugin, "tooLarge",
           "The result would be %zu x %zu doubles (%s), more than the %zu bytes an array may "
           "take.",
           m, n, from, kMaxResultBytes);
  }
  const std::size_t bytes = m * n * sizeof(double);
  if (bytes >= kCheckedFromBytes) {
    const MemoryLimit limit = memory_limit();
    if (limit.bytes != 0 && bytes > limit.bytes) {
      refuse(plugin, "tooLarge",
             "The result would be %zu x %zu doubles (%s), %zu bytes, more than the %zu bytes of %s.",
             m, n, from, bytes, limit.bytes, limit.what);
    }
  }
  check_interrupt(plugin);
  plhs[index] = mxCreateUninitNumericMatrix(m, n, mxDOUBLE_CLASS, mxREAL);
  advise_result_pages(mxGetPr(plhs[index]), m * n * sizeof(double));
  return mxGetPr(plhs[index]);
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
