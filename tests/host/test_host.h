// Arrays and calls for the test host. An Array is what a host argument
// holds: class, complexity, sparsity, extents and real data. Extents may be
// far larger than the data (dimensions of 2^31 and more with nothing
// allocated): a gateway that reads such data unchecked reads past the vector,
// which the sanitizer builds catch.
#ifndef RBF_TEST_HOST_H
#define RBF_TEST_HOST_H

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "mex.h"

struct mxArray {
  std::string class_name = "double";
  bool complex = false;
  bool sparse = false;
  std::size_t rows = 0;
  std::size_t columns = 0;
  std::vector<double> real;  // column-major real part, converted to double
  // Every extent of an array of more than two dimensions (rows is then the
  // first and columns the product of the others, as mxGetN gives them);
  // empty for a matrix, whose extents mxGetDimensions writes into
  // matrix_extents.
  std::vector<std::size_t> extents;
  mutable std::size_t matrix_extents[2] = {0, 0};
  std::string text;  // of a char array
  // Of a 1 x 1 struct: its fields' names and the arrays they hold (nullptr
  // until set).
  std::vector<std::string> field_names;
  std::vector<std::shared_ptr<mxArray>> field_values;
};

namespace testhost {

using Array = mxArray;

// What mxCreateUninitNumericMatrix's elements hold until the gateway writes
// them: the bits 0x5A5A5A5A5A5A5A5A, a number (about 1.2e128) that no kernel
// value is and that a NaN-folding comparison does not mistake for a NaN.
constexpr unsigned long long kUninitialisedBits = 0x5A5A5A5A5A5A5A5Aull;
using Entry = void (*)(int, mxArray*[], int, const mxArray*[]);

struct HostError : std::runtime_error {
  HostError(std::string id, const std::string& message)
      : std::runtime_error(message), identifier(std::move(id)) {}
  std::string identifier;  // empty for mexErrMsgTxt
};

// Every host call a gateway makes, in order, with the argument it named
// (-1 for calls that name none or name an array that is no argument).
struct Access {
  std::string function;
  int argument;
};

// A real full double rows x columns matrix holding `values` (zero-filled to
// rows*columns when fewer are given and the product is small).
Array matrix(std::size_t rows, std::size_t columns, std::vector<double> values = {});
Array column(std::vector<double> values);
Array row(std::vector<double> values);
Array scalar(double value);
// An array of any number of dimensions, e.g. {0, 3, 2}.
Array with_extents(const std::vector<std::size_t>& extents, std::vector<double> values = {});
// Extents with no data behind them.
Array hollow(std::size_t rows, std::size_t columns);
// An array of another class or kind; numeric classes keep `values`.
Array of_class(const std::string& class_name, std::vector<double> values = {1.0});
Array complex_scalar(double value);
Array sparse_scalar(double value);

struct Outcome {
  bool ok = false;
  double value = 0.0;            // of a 1x1 result
  std::size_t rows = 0;          // of the result
  std::size_t columns = 0;
  std::vector<double> values;    // the result's data, column-major
  std::size_t second_rows = 0;   // of the second result, where nlhs >= 2 and one came
  std::size_t second_columns = 0;
  std::vector<double> second_values;
  // Of a struct result whose fields hold text: each name and its text.
  std::vector<std::pair<std::string, std::string>> text_fields;
  std::string identifier;  // of the refusal; empty for a fixed message
  std::string message;
  std::vector<Access> accesses;  // host calls made during the call
  long interrupt_queries = 0;    // utIsInterruptPending calls during the call
};

// The next call's stand-in interrupt: pending once the gateway has asked
// `queries` times (0: at its first check), as if the user pressed Ctrl-C
// then. Each call disarms it when it returns; a negative count disarms.
void interrupt_after(long queries);

// Calls `entry` the way the host does: nrhs = args.size(), plhs with room
// for max(nlhs, 1) outputs, result freed after it was read.
Outcome call(Entry entry, int nlhs, const std::vector<const Array*>& args);
Outcome call(Entry entry, int nlhs, std::initializer_list<Array> args);

}  // namespace testhost

#endif
