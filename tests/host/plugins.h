// The plug-ins under test, one row each, in build-settings.txt's order: the
// name and the number of inputs. The C++ tests, the fuzz targets and the
// Windows DLL test take their plug-ins from here, and the gateway test holds
// the names against build-settings.txt. A new plug-in adds its row here.
#ifndef RBF_TEST_PLUGINS_H
#define RBF_TEST_PLUGINS_H

#include <cstring>

#include "mex.h"

#define RBF_TEST_PLUGINS(row) \
  row(rbfpair, 3, 1)          \
  row(rbfeval, 5, 1)          \
  row(rbfmagnitude, 4, 1)     \
  row(rbfevalpoints, 5, 1)    \
  row(rbfgram, 3, 1)          \
  row(rbfgradient, 5, 2)

// Each gateway linked into a test has its mexFunction renamed
// <name>_mexFunction (tests/CMakeLists.txt, fuzz/CMakeLists.txt).
#define RBF_TEST_PLUGIN_ENTRY(name, inputs, outputs) void name##_mexFunction(int, mxArray*[], int, const mxArray*[]);
extern "C" {
RBF_TEST_PLUGINS(RBF_TEST_PLUGIN_ENTRY)
}
#undef RBF_TEST_PLUGIN_ENTRY

// The plug-in that describes the build (build-settings.txt's info-plugin):
// it computes nothing, so the table leaves it out.
extern "C" void rbfinfo_mexFunction(int, mxArray*[], int, const mxArray*[]);

namespace testhost {

struct PluginRow {
  const char* name;
  int inputs;
  const char* inputs_message;  // the gateway's fixed text for a wrong count of inputs
  int outputs;                 // it takes 1 to this many
  const char* outputs_message;  // the fixed text for a count of outputs outside them
  bool arity_ok(int nlhs, int nrhs) const { return nrhs == inputs && nlhs >= 1 && nlhs <= outputs; }
  const char* arity_message(int nrhs) const { return nrhs != inputs ? inputs_message : outputs_message; }
};

#define RBF_TEST_PLUGIN_ROW(name, inputs, outputs)                             \
  {#name, inputs, " " #inputs " inputs required.", outputs,                    \
   outputs == 1 ? " 1 output required." : " 1 or " #outputs " outputs required."},
inline constexpr PluginRow kPluginRows[] = {RBF_TEST_PLUGINS(RBF_TEST_PLUGIN_ROW)};
#undef RBF_TEST_PLUGIN_ROW

// The row of the plug-in `name`, or nullptr where the table has none.
inline const PluginRow* plugin_row(const char* name) {
  for (const PluginRow& row : kPluginRows) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

}  // namespace testhost

#endif
