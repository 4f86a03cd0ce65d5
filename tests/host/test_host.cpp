#include "test_host.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace testhost {
namespace {

// The arguments of the call in progress, to name them in the access log.
const std::vector<const Array*>* current_args = nullptr;
std::vector<Access>* current_log = nullptr;

void record(const char* function, const mxArray* a) {
  if (current_log == nullptr) return;
  int position = -1;
  if (current_args != nullptr) {
    for (std::size_t i = 0; i < current_args->size(); ++i) {
      if ((*current_args)[i] == a) position = static_cast<int>(i);
    }
  }
  current_log->push_back({function, position});
}

bool is_numeric_class(const std::string& c) {
  static const char* const kNumeric[] = {"double", "single", "int8",  "uint8",
                                         "int16",  "uint16", "int32", "uint32",
                                         "int64",  "uint64"};
  for (const char* name : kNumeric) {
    if (c == name) return true;
  }
  return false;
}

}  // namespace

Array matrix(std::size_t rows, std::size_t columns, std::vector<double> values) {
  Array a;
  a.rows = rows;
  a.columns = columns;
  if (rows * columns <= (std::size_t{1} << 24) && values.size() < rows * columns) {
    values.resize(rows * columns, 0.0);
  }
  // Exactly as many doubles on the heap as the array holds, so that a read
  // one past them is out of bounds for AddressSanitizer.
  values.shrink_to_fit();
  a.real = std::move(values);
  return a;
}

Array column(std::vector<double> values) {
  const std::size_t n = values.size();
  return matrix(n, 1, std::move(values));
}

Array row(std::vector<double> values) {
  const std::size_t n = values.size();
  return matrix(1, n, std::move(values));
}

Array scalar(double value) { return matrix(1, 1, {value}); }

Array hollow(std::size_t rows, std::size_t columns) {
  Array a;
  a.rows = rows;
  a.columns = columns;
  return a;
}

Array of_class(const std::string& class_name, std::vector<double> values) {
  Array a = row(std::move(values));
  a.class_name = class_name;
  return a;
}

Array complex_scalar(double value) {
  Array a = scalar(value);
  a.complex = true;
  return a;
}

Array sparse_scalar(double value) {
  Array a = scalar(value);
  a.sparse = true;
  return a;
}

Outcome call(Entry entry, int nlhs, const std::vector<const Array*>& args) {
  Outcome outcome;
  mxArray* plhs[8] = {};
  current_args = &args;
  current_log = &outcome.accesses;
  try {
    entry(nlhs, plhs, static_cast<int>(args.size()),
          const_cast<const mxArray**>(args.data()));
    if (plhs[0] != nullptr && plhs[0]->real.size() == plhs[0]->rows * plhs[0]->columns) {
      outcome.ok = true;
      outcome.rows = plhs[0]->rows;
      outcome.columns = plhs[0]->columns;
      outcome.values = plhs[0]->real;
      outcome.value = outcome.values.size() == 1 ? outcome.values[0] : NAN;
    } else {
      outcome.message = "gateway returned without a result";
    }
  } catch (const HostError& e) {
    outcome.identifier = e.identifier;
    outcome.message = e.what();
  }
  current_args = nullptr;
  current_log = nullptr;
  for (mxArray*& out : plhs) {
    delete out;
    out = nullptr;
  }
  return outcome;
}

Outcome call(Entry entry, int nlhs, std::initializer_list<Array> args) {
  std::vector<const Array*> pointers;
  for (const Array& a : args) pointers.push_back(&a);
  return call(entry, nlhs, pointers);
}

}  // namespace testhost

using testhost::record;

extern "C" {

double* mxGetPr(const mxArray* a) {
  record("mxGetPr", a);
  return const_cast<double*>(a->real.data());
}

double mxGetScalar(const mxArray* a) {
  record("mxGetScalar", a);
  // The first element of an array that has one; a hollow array has none
  // behind its extents, and reading it faults.
  if (a->rows == 0 || a->columns == 0) return 0.0;
  return a->real.data()[0];
}

std::size_t mxGetM(const mxArray* a) {
  record("mxGetM", a);
  return a->rows;
}

std::size_t mxGetN(const mxArray* a) {
  record("mxGetN", a);
  return a->columns;
}

std::size_t mxGetNumberOfElements(const mxArray* a) {
  record("mxGetNumberOfElements", a);
  return a->rows * a->columns;
}

bool mxIsDouble(const mxArray* a) { record("mxIsDouble", a); return a->class_name == "double"; }
bool mxIsComplex(const mxArray* a) { record("mxIsComplex", a); return a->complex; }
bool mxIsSparse(const mxArray* a) { record("mxIsSparse", a); return a->sparse; }
bool mxIsNumeric(const mxArray* a) {
  record("mxIsNumeric", a);
  return testhost::is_numeric_class(a->class_name);
}
bool mxIsLogical(const mxArray* a) { record("mxIsLogical", a); return a->class_name == "logical"; }
bool mxIsEmpty(const mxArray* a) { record("mxIsEmpty", a); return a->rows == 0 || a->columns == 0; }
const char* mxGetClassName(const mxArray* a) { record("mxGetClassName", a); return a->class_name.c_str(); }

mxArray* mxCreateDoubleScalar(double value) {
  record("mxCreateDoubleScalar", nullptr);
  auto* a = new mxArray;
  a->rows = 1;
  a->columns = 1;
  a->real = {value};
  return a;
}

// Zero-filled, exactly rows * columns doubles on the heap.
mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity) {
  record("mxCreateDoubleMatrix", nullptr);
  auto* a = new mxArray;
  a->rows = m;
  a->columns = n;
  a->complex = complexity == mxCOMPLEX;
  a->real.assign(m * n, 0.0);
  return a;
}

void mxDestroyArray(mxArray* a) { delete a; }

void mexErrMsgTxt(const char* message) {
  record("mexErrMsgTxt", nullptr);
  throw testhost::HostError("", message);
}

void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...) {
  record("mexErrMsgIdAndTxt", nullptr);
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  throw testhost::HostError(identifier, message);
}

}  // extern "C"
