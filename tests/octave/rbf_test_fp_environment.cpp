// Test-only plug-in: sets and reads the process's floating-point environment
// through the frame's own fp_environment.h, so that the Octave tests can call
// the plug-ins under flush-to-zero, denormals-are-zero and each rounding mode.
//   ok = rbf_test_fp_environment('set', MODE)   MODE: 'default',
//        'flush_to_zero', 'denormals_are_zero', 'upward', 'downward',
//        'toward_zero'; false (and nothing set) where the platform has no
//        such mode
//   c = rbf_test_fp_environment('get')   the control fields in force, as a
//        uint64 row (the exception flags left out: the interpreter's own
//        arithmetic raises them between calls)
#include <cstring>

#include "fp_environment.h"
#include "mex.h"

namespace fp = rbf::fp;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  char verb[8] = "", mode[24] = "";
  if (nrhs < 1 || mxGetString(prhs[0], verb, sizeof verb) != 0 ||
      (nrhs == 2 && mxGetString(prhs[1], mode, sizeof mode) != 0)) {
    mexErrMsgIdAndTxt("rbf_test_fp_environment:badArgument", "expected 'get' or 'set', MODE");
  }
  if (std::strcmp(verb, "get") == 0) {
    const fp::Environment e = fp::current();
#if defined(RBF_FP_MXCSR) && defined(RBF_FP_X87_CONTROL)
    const uint64_t fields[] = {e.mxcsr & ~uint64_t{0x3F}, e.x87_control};
#elif defined(RBF_FP_MXCSR)
    const uint64_t fields[] = {e.mxcsr & ~uint64_t{0x3F}};
#elif defined(RBF_FP_FPCR)
    const uint64_t fields[] = {e.fpcr};
#else
    const uint64_t fields[] = {0};
#endif
    const mwSize count = sizeof fields / sizeof fields[0];
    plhs[0] = mxCreateNumericMatrix(1, count, mxUINT64_CLASS, mxREAL);
    std::memcpy(mxGetData(plhs[0]), fields, sizeof fields);
    return;
  }
  static const struct {
    const char* name;
    fp::Mode mode;
  } kModes[] = {{"flush_to_zero", fp::Mode::flush_to_zero},
                {"denormals_are_zero", fp::Mode::denormals_are_zero},
                {"upward", fp::Mode::upward},
                {"downward", fp::Mode::downward},
                {"toward_zero", fp::Mode::toward_zero}};
  bool done = false;
  if (std::strcmp(mode, "default") == 0) {
    fp::set(fp::default_from(fp::current()));
    done = true;
  }
  for (const auto& m : kModes) {
    fp::Environment e;
    if (std::strcmp(mode, m.name) == 0 && fp::with_mode(m.mode, &e)) {
      fp::set(e);
      done = true;
    }
  }
  plhs[0] = mxCreateLogicalScalar(done);
}
