// The plug-ins under test, one row each, in build-settings.txt's order: the
// name and the number of inputs. The C++ tests, the fuzz targets and the
// Windows DLL test take their plug-ins from here, and the gateway test holds
// the names against build-settings.txt. A new plug-in adds its row here.
#ifndef RBF_TEST_PLUGINS_H
#define RBF_TEST_PLUGINS_H

#include <cstring>

#include "mex.h"

#define RBF_TEST_PLUGINS(row) \
  row(rbfpair, 3)             \
  row(rbfeval, 5)             \
  row(rbfmagnitude, 4)        \
  row(rbfevalpoints, 5)       \
  row(rbfgram, 3)

// Each gateway linked into a test has its mexFunction renamed
// <name>_mexFunction (tests/CMakeLists.txt, fuzz/CMakeLists.txt).
#define RBF_TEST_PLUGIN_ENTRY(name, inputs) void name##_mexFunction(int, mxArray*[], int, const mxArray*[]);
extern "C" {
RBF_TEST_PLUGINS(RBF_TEST_PLUGIN_ENTRY)
}
#undef RBF_TEST_PLUGIN_ENTRY

namespace testhost {

struct PluginRow {
  const char* name;
  int inputs;
  const char* inputs_message;  // the gateway's fixed text for a wrong count of inputs
};

#define RBF_TEST_PLUGIN_ROW(name, inputs) {#name, inputs, " " #inputs " inputs required."},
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
