// The frame shared by every plug-in: argument_reader.h reads and checks a
// call's arguments as its declaration (declaration.h, <plug-in>.decl) says;
// host_bracket.h puts the IEEE default floating-point environment around the
// work, asks the host for Ctrl-C between chunks and makes the results. Only the C Matrix API that MATLAB (mex
// -R2018a) and GNU Octave share is used.
//
// Error identifiers are "<plug-in>:<reason>" with reason one of
//   invalidType   an array is not real, full double; a scalar is not real,
//                 full numeric or logical
//   emptyScalar   count or sigma holds no element
//   tooShort      an array holds fewer values than the call reads
//   countTooLarge the count asks for more columns than centers has
//   tooLarge      a row or column count, or the elements of centers, reach 2^31;
//                 a result would take more bytes than an array may, or than
//                 the memory the system has (system_memory.h)
//   dimensionMismatch  a matrix of points has another row count than the
//                 matrix it goes with
//   interrupted   the user pressed Ctrl-C during the call (MATLAB; Octave ends
//                 the call with its own interrupt instead)
// The two arity messages are fixed texts without identifier.
//
// Long calls run in chunks (in_interruptible_chunks, host_bracket.h) and ask the host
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

#include <cstdio>

#include "argument_reader.h"
#include "host_bracket.h"

namespace rbf {
namespace gateway {

// The words of a result's extent in a message: "the rows of 'centers'".
inline int extent_words(const Declaration& d, const Extent& e, const Extent* before, char* text,
                        std::size_t room) {
  const char* what = e.of == Extent::rows_ ? "rows" : "columns";
  if (before != nullptr && before->of == e.of) {
    return std::snprintf(text, room, "those of '%s'", d.inputs[e.input].name);
  }
  return std::snprintf(text, room, "the %s of '%s'", what, d.inputs[e.input].name);
}

// The declaration's result `index` (0 the first) for the work to fill, of
// the extents it declares, as return_matrix_at makes it; nullptr where it
// is one the call did not ask for. A scalar result is made by return_scalar_at.
inline double* declared_result(const Declaration& d, const Arguments& a, int nlhs,
                               mxArray* plhs[], int index) {
  const Output& out = d.outputs[index];
  if (out.if_asked && nlhs <= index) return nullptr;
  // "the rows of 'centers' by the columns of 'X'", "the columns of 'X'"
  char from[160];
  int used = 0;
  const Extent* first = nullptr;
  const Extent* const extents[] = {&out.rows, &out.columns};
  for (const Extent* e : extents) {
    if (e->of == Extent::one_) continue;
    if (first != nullptr) used += std::snprintf(from + used, sizeof from - used, " by ");
    used += extent_words(d, *e, first, from + used, sizeof from - used);
    first = e;
  }
  return return_matrix_at(d.name, plhs, index, extent_of(a, out.rows), extent_of(a, out.columns),
                          from);
}

// The MEX host's run of a gateway's work (gateway.h): each chunk loop
// interruptible by Ctrl-C, the work in the IEEE default floating-point
// environment.
struct MexRun {
  const char* plugin;

  template <typename Body>
  void in_chunks(int64_t count, int32_t d, Body body) {
    in_interruptible_chunks(plugin, count, d, body);
  }
  template <typename Whole, typename Piece>
  void in_columns(int64_t columns, int64_t rows, bool lower_triangle, int32_t d, Whole whole,
                  Piece piece) {
    in_interruptible_columns(plugin, columns, rows, lower_triangle, d, whole, piece);
  }
  template <typename Work>
  double in_default_fp(Work work) {
    return ::rbf::gateway::in_default_fp(work);
  }
};

// A declared plug-in's mexFunction (RBF_GATEWAY): the call read and checked,
// its matrix results made before the work (declared_result), work(a,
// results, run), then its scalar results returned.
template <typename Work>
void run_declared(const Declaration& d, int nlhs, mxArray* plhs[], int nrhs,
                  const mxArray* prhs[], Work work) {
  const Arguments a = read_arguments(d, nlhs, nrhs, prhs);
  double scalars[kMaxOutputs] = {};
  double* results[kMaxOutputs] = {};
  for (int k = 0; k < d.output_count; ++k) {
    const bool asked = !d.outputs[k].if_asked || nlhs > k;
    if (d.outputs[k].scalar()) {
      results[k] = asked ? &scalars[k] : nullptr;
    } else {
      results[k] = declared_result(d, a, nlhs, plhs, k);
    }
  }
  MexRun run{d.name};
  work(a, results, run);
  for (int k = 0; k < d.output_count; ++k) {
    if (d.outputs[k].scalar() && results[k] != nullptr) return_scalar_at(plhs, k, scalars[k]);
  }
}

}  // namespace gateway
}  // namespace rbf

#define RBF_GATEWAY(work)                                                                    \
  void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {             \
    ::rbf::gateway::run_declared(                                                            \
        kDeclaration, nlhs, plhs, nrhs, prhs,                                                \
        [](const ::rbf::gateway::Arguments& a, double* const results[],                      \
           ::rbf::gateway::MexRun& run) { work(a, results, run); });                         \
  }

#endif
