// The test host's MEX interface: the host calls the gateways use, declared
// here for our own array type so that C++ tests can drive mexFunction
// directly. Errors are raised as C++ exceptions (testhost::HostError), which
// like the real host's error call leave the gateway at once.
#ifndef RBF_TEST_HOST_MEX_H
#define RBF_TEST_HOST_MEX_H

#include <cstddef>

typedef std::size_t mwSize;
typedef std::size_t mwIndex;
struct mxArray;
typedef enum { mxREAL, mxCOMPLEX } mxComplexity;
// Only the class the gateways create.
typedef enum { mxDOUBLE_CLASS = 6 } mxClassID;

extern "C" {
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

double* mxGetPr(const mxArray* a);
double mxGetScalar(const mxArray* a);
std::size_t mxGetM(const mxArray* a);
std::size_t mxGetN(const mxArray* a);
std::size_t mxGetNumberOfElements(const mxArray* a);
mwSize mxGetNumberOfDimensions(const mxArray* a);
const mwSize* mxGetDimensions(const mxArray* a);
bool mxIsDouble(const mxArray* a);
bool mxIsComplex(const mxArray* a);
bool mxIsSparse(const mxArray* a);
bool mxIsNumeric(const mxArray* a);
bool mxIsLogical(const mxArray* a);
bool mxIsEmpty(const mxArray* a);
const char* mxGetClassName(const mxArray* a);
mxArray* mxCreateDoubleScalar(double value);
mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity);
// Its data is not initialised by the host; here it holds kUninitialisedFill
// (test_host.h), so that an element the gateway left unwritten shows.
mxArray* mxCreateUninitNumericMatrix(mwSize m, mwSize n, mxClassID class_id,
                                     mxComplexity complexity);
// A struct of fields that each hold an array, and a row of text (class char).
mxArray* mxCreateStructMatrix(mwSize m, mwSize n, int nfields, const char** fieldnames);
void mxSetFieldByNumber(mxArray* a, mwIndex index, int field, mxArray* value);
mxArray* mxCreateString(const char* text);
void mxDestroyArray(mxArray* a);
[[noreturn]] void mexErrMsgTxt(const char* message);
[[noreturn]] void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...);

// MATLAB's interrupt query (libut), stood in for: false until
// testhost::interrupt_after(k) arms it, then true from the (k+1)-th query of
// that call on. The frame asks it between chunks, as it would in MATLAB.
bool utIsInterruptPending(void);
}
#define RBF_TEST_HOST_INTERRUPT 1

#endif
