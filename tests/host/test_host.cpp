/*
 * Runs a gateway's entry function in-process against a small in-memory implementation of the
 * host's array calls. call() points file-level state at the argument list and at the outcome's
 * log; while the entry runs, the C functions below append their names there through record(), and
 * an error call throws HostError, which call() turns into the outcome's identifier and message.
 * Results are copied out of plhs before they are deleted. The shared state is plain globals, so
 * calls must not overlap, and interrupt_after has to precede the call it is meant for.
 */
#include "test_host.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace testhost {
namespace {

// The arguments of the call in progress, to name them in the access log.
const std::vector<const Array*>* current_args = nullptr;
// Null outside call(), which makes record() a no-op, so a test may use the mx functions on its own
// arrays without logging anything.
std::vector<Access>* current_log = nullptr;
// Queries of the stand-in interrupt left before it is pending (-1: never),
// and the queries made during the call in progress.
long interrupt_countdown = -1;
long interrupt_queries = 0;

void record(const char* function, const mxArray* a) {
  if (current_log == nullptr) return;
  int position = -1;
  if (current_args != nullptr) {
    // Arguments are matched by address, not content. The loop runs to the end, so an array passed
    // twice is logged under its last position: {&a, &a} gives 1.
    for (std::size_t i = 0; i < current_args->size(); ++i) {
      if ((*current_args)[i] == a) position = static_cast<int>(i);
    }
  }
  current_log->push_back({function, position});
}

// "logical", "char" and "struct" are not in the list, so mxIsNumeric answers false for them.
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
  // Padding stops at 2^24 elements so that huge extents cost no memory: 2^20 x 2^20 with no values
  // keeps empty data. Surplus values are kept, not cut off.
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
  // The size is read before the move, because in a single call expression the vector could already
  // be emptied when size() is evaluated.
  const std::size_t n = values.size();
  return matrix(n, 1, std::move(values));
}

Array row(std::vector<double> values) {
  const std::size_t n = values.size();
  return matrix(1, n, std::move(values));
}

Array scalar(double value) { return matrix(1, 1, {value}); }

// Folds all extents after the first into the column count: {0, 3, 2} becomes 0 x 6 with its
// extents kept, while {2, 3} is stored as a plain matrix with extents left empty. An empty list
// throws from at(0).
Array with_extents(const std::vector<std::size_t>& extents, std::vector<double> values) {
  std::size_t trailing = 1;
  for (std::size_t k = 1; k < extents.size(); ++k) trailing *= extents[k];
  Array a = matrix(extents.at(0), trailing, std::move(values));
  if (extents.size() > 2) a.extents = extents;
  return a;
}

// Bypasses matrix(), whose padding would give small extents real data.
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

void interrupt_after(long queries) { interrupt_countdown = queries < 0 ? -1 : queries; }

Outcome call(Entry entry, int nlhs, const std::vector<const Array*>& args) {
  Outcome outcome;
  // Only the query count restarts here; the countdown was armed before this call and must survive
  // until the entry has run.
  interrupt_queries = 0;
  // Zeroed, so a slot the gateway never fills reads as null and the deletes at the end pass over
  // it.
  mxArray* plhs[8] = {};
  current_args = &args;
  current_log = &outcome.accesses;
  try {
    entry(nlhs, plhs, static_cast<int>(args.size()),
          const_cast<const mxArray**>(args.data()));
    // Structs are tested first: a 1 x 1 struct has an empty real vector, so the size comparison in
    // the next branch (0 against 1) would reject it.
    if (plhs[0] != nullptr && plhs[0]->class_name == "struct") {
      outcome.ok = true;
      outcome.rows = plhs[0]->rows;
      outcome.columns = plhs[0]->columns;
      for (std::size_t k = 0; k < plhs[0]->field_names.size(); ++k) {
        const mxArray* value = plhs[0]->field_values[k].get();
        outcome.text_fields.emplace_back(plhs[0]->field_names[k],
                                         value != nullptr && value->class_name == "char"
                                             ? value->text
                                             : std::string("(not text)"));
      }
    } else if (plhs[0] != nullptr && plhs[0]->real.size() == plhs[0]->rows * plhs[0]->columns) {
      outcome.ok = true;
      outcome.rows = plhs[0]->rows;
      outcome.columns = plhs[0]->columns;
      outcome.values = plhs[0]->real;
      // NAN for every result that is not a single element, empty ones included; read values for
      // those.
      outcome.value = outcome.values.size() == 1 ? outcome.values[0] : NAN;
      if (nlhs >= 2 && plhs[1] != nullptr) {
        outcome.second_rows = plhs[1]->rows;
        outcome.second_columns = plhs[1]->columns;
        outcome.second_values = plhs[1]->real;
      }
    } else {
      outcome.message = "gateway returned without a result";
    }
  } catch (const HostError& e) {
    outcome.identifier = e.identifier;
    outcome.message = e.what();
  }
  current_args = nullptr;
  current_log = nullptr;
  outcome.interrupt_queries = interrupt_queries;
  interrupt_countdown = -1;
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

// Counts the query even when nothing is armed. Armed with 2, the first two queries return false
// and the third true; the countdown then rests at 0, so later queries stay true.
static bool query_interrupt() {
  ++testhost::interrupt_queries;
  if (testhost::interrupt_countdown < 0) return false;
  if (testhost::interrupt_countdown == 0) return true;
  --testhost::interrupt_countdown;
  return false;
}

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
  // Holds for more than two dimensions as well, since columns is already the product of the rest:
  // {2, 3, 4} gives 2 * 12 = 24.
  return a->rows * a->columns;
}

mwSize mxGetNumberOfDimensions(const mxArray* a) {
  record("mxGetNumberOfDimensions", a);
  return a->extents.empty() ? 2 : a->extents.size();
}

const mwSize* mxGetDimensions(const mxArray* a) {
  record("mxGetDimensions", a);
  if (!a->extents.empty()) return a->extents.data();
  // Refreshed on each query from the current rows and columns; the returned pointer lies inside
  // the array and is valid only as long as the array lives.
  a->matrix_extents[0] = a->rows;
  a->matrix_extents[1] = a->columns;
  return a->matrix_extents;
}

bool mxIsDouble(const mxArray* a) { record("mxIsDouble", a); return a->class_name == "double"; }
bool mxIsComplex(const mxArray* a) { record("mxIsComplex", a); return a->complex; }
bool mxIsSparse(const mxArray* a) { record("mxIsSparse", a); return a->sparse; }
bool mxIsNumeric(const mxArray* a) {
  record("mxIsNumeric", a);
  return testhost::is_numeric_class(a->class_name);
}
bool mxIsLogical(const mxArray* a) { record("mxIsLogical", a); return a->class_name == "logical"; }
// Decided by the extents alone, so a hollow 3 x 3 array is not empty although it has no data.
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

mxArray* mxCreateUninitNumericMatrix(mwSize m, mwSize n, mxClassID class_id,
                                     mxComplexity complexity) {
  record("mxCreateUninitNumericMatrix", nullptr);
  // Checked before the allocation, so the throw leaves nothing to free.
  if (class_id != mxDOUBLE_CLASS) throw testhost::HostError("testhost:class", "only double");
  auto* a = new mxArray;
  a->rows = m;
  a->columns = n;
  a->complex = complexity == mxCOMPLEX;
  double fill;
  const unsigned long long pattern = testhost::kUninitialisedBits;
  std::memcpy(&fill, &pattern, sizeof fill);
  a->real.assign(m * n, fill);
  return a;
}

mxArray* mxCreateStructMatrix(mwSize m, mwSize n, int nfields, const char** fieldnames) {
  record("mxCreateStructMatrix", nullptr);
  if (m != 1 || n != 1) throw testhost::HostError("testhost:struct", "only 1 x 1 structs");
  auto* a = new mxArray;
  a->class_name = "struct";
  a->rows = 1;
  a->columns = 1;
  for (int k = 0; k < nfields; ++k) a->field_names.emplace_back(fieldnames[k]);
  // One null pointer per field name, so the size also serves as the bound for mxSetFieldByNumber.
  a->field_values.resize(a->field_names.size());
  return a;
}

// The struct takes the value over, as the hosts' struct does.
void mxSetFieldByNumber(mxArray* a, mwIndex index, int field, mxArray* value) {
  record("mxSetFieldByNumber", a);
  if (a->class_name != "struct" || index != 0 || field < 0 ||
      static_cast<std::size_t>(field) >= a->field_values.size()) {
    throw testhost::HostError("testhost:field", "no such field");
  }
  // Frees any value set earlier. The caller must not destroy the value afterwards, as it now goes
  // with the struct.
  a->field_values[static_cast<std::size_t>(field)].reset(value);
}

mxArray* mxCreateString(const char* text) {
  record("mxCreateString", nullptr);
  auto* a = new mxArray;
  a->class_name = "char";
  a->text = text;
  // Empty text becomes 0 x 0, "abc" becomes 1 x 3.
  a->rows = a->text.empty() ? 0 : 1;
  a->columns = a->text.size();
  return a;
}

void mxDestroyArray(mxArray* a) { delete a; }

bool utIsInterruptPending(void) { return query_interrupt(); }

void mexErrMsgTxt(const char* message) {
  record("mexErrMsgTxt", nullptr);
  throw testhost::HostError("", message);
}

void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...) {
  record("mexErrMsgIdAndTxt", nullptr);
  // Sized to the formatted text, as the hosts do, so nothing is cut off.
  va_list args, again;
  va_start(args, format);
  // The measuring pass consumes args, so the formatting pass needs its own copy, taken before the
  // first is used.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // A negative length, meaning a formatting error, yields an empty message. The + 1 below lets the
  // terminator land on the string's own closing null.
  std::string message(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::vsnprintf(&message[0], message.size() + 1, format, again);
  va_end(again);
  throw testhost::HostError(identifier, message);
}

}  // extern "C"
