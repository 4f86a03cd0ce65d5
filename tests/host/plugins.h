// The plug-ins under test: every declaration of gateways/*.decl (through
// declared_plugins.h, which tests/CMakeLists.txt writes from them), each with
// its gateway's entry. The C++ tests, the fuzz targets and the Windows DLL
// test take their plug-ins from here; nothing lists them by hand.
#ifndef RBF_TEST_PLUGINS_H
#define RBF_TEST_PLUGINS_H

#include <cstring>
#include <vector>

#include "declared_plugins.h"
#include "mex.h"
#include "test_host.h"

// Each gateway linked into a test has its mexFunction renamed
// <name>_mexFunction (tests/CMakeLists.txt, fuzz/CMakeLists.txt).
#define RBF_TEST_PLUGIN_ENTRY(name) void name##_mexFunction(int, mxArray*[], int, const mxArray*[]);
extern "C" {
RBF_DECLARED_PLUGINS(RBF_TEST_PLUGIN_ENTRY)
}
#undef RBF_TEST_PLUGIN_ENTRY

// The plug-in that describes the build (build-settings.txt's info-plugin):
// it computes nothing and has no declaration.
extern "C" void rbfinfo_mexFunction(int, mxArray*[], int, const mxArray*[]);

namespace testhost {

struct PluginRow {
  const char* name;
  Entry entry;
  const rbf::gateway::Declaration& declaration;
  int inputs() const { return declaration.input_count; }
  int outputs() const { return declaration.output_count; }
  bool arity_ok(int nlhs, int nrhs) const {
    return nrhs == inputs() && nlhs >= 1 && nlhs <= outputs();
  }
  // The gateway's fixed text for a wrong count of inputs, or of outputs.
  const char* arity_message(int nrhs) const {
    return nrhs != inputs() ? declaration.inputs_message : declaration.outputs_message;
  }
};

// Internal to each test's file, as the declarations it points to are (a
// declaration's constants have internal linkage, one copy a file).
#define RBF_TEST_PLUGIN_ROW(name) {#name, name##_mexFunction, ::name::kDeclaration},
static const PluginRow kPluginRows[] = {RBF_DECLARED_PLUGINS(RBF_TEST_PLUGIN_ROW)};
#undef RBF_TEST_PLUGIN_ROW

// The declaration's valid call (its RBF_EXAMPLE lines), one array an input;
// an input without an example stays a 0 x 0 array.
inline std::vector<Array> example_call(const rbf::gateway::Declaration& d) {
  std::vector<Array> args(static_cast<std::size_t>(d.input_count), matrix(0, 0));
  for (int i = 0; i < d.input_count; ++i) {
    const rbf::gateway::Example& e = d.examples[i];
    if (!e.given) continue;
    args[static_cast<std::size_t>(i)] =
        matrix(e.rows, e.columns, std::vector<double>(e.values, e.values + e.count));
  }
  return args;
}

inline std::vector<const Array*> pointers_to(const std::vector<Array>& args) {
  std::vector<const Array*> out;
  for (const Array& a : args) out.push_back(&a);
  return out;
}

// The row of the plug-in `name`, or nullptr where none is declared.
static inline const PluginRow* plugin_row(const char* name) {
  for (const PluginRow& row : kPluginRows) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

}  // namespace testhost

#endif
