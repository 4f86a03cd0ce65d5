// The plug-ins as Windows DLLs, loaded by the file names given on the
// command line. Each must answer through its export mexFunction, with the
// host's API imported from the test host's DLL: a refusal is thrown in the
// host DLL and caught there, through the plug-in's frames, and its valid
// call has the bits of the same gateway linked into this test.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "plugins.h"
#include "rbf_kernel.h"
#include "reference.h"
#include "test_host.h"
#include "x87_precision.h"

namespace {

std::vector<std::string> g_dll_names;

using testhost::Array;
using testhost::call;
using testhost::column;
using testhost::matrix;
using testhost::Outcome;
using testhost::row;
using testhost::scalar;

std::string plugin_of(const std::string& file) { return file.substr(0, file.find('.')); }

// Every declared plug-in is named on the command line.
TEST(Dll, EveryPluginOfTheTableIsLoaded) {
  for (const testhost::PluginRow& row : testhost::kPluginRows) {
    bool named = false;
    for (const std::string& file : g_dll_names) named = named || plugin_of(file) == row.name;
    EXPECT_TRUE(named) << row.name << ": no DLL named on the command line";
  }
}

TEST(Dll, EachPluginAnswersThroughMexFunction) {
  ASSERT_FALSE(g_dll_names.empty()) << "no plug-in DLL named on the command line";
  for (const std::string& file : g_dll_names) {
    const testhost::PluginRow* row = testhost::plugin_row(plugin_of(file).c_str());
    ASSERT_NE(nullptr, row) << file << ": not in the test host's table";
    HMODULE dll = LoadLibraryA(file.c_str());
    ASSERT_NE(nullptr, dll) << file << ": LoadLibrary failed, error " << GetLastError();
    const auto entry =
        reinterpret_cast<testhost::Entry>(reinterpret_cast<void*>(GetProcAddress(dll, "mexFunction")));
    ASSERT_NE(nullptr, entry) << file << ": no mexFunction";

    // No inputs: the fixed message, raised by the host, caught by the caller.
    const Outcome refused = call(entry, 1, std::vector<const Array*>{});
    EXPECT_FALSE(refused.ok) << file;
    EXPECT_EQ("", refused.identifier) << file;
    EXPECT_EQ(row->declaration.inputs_message, refused.message) << file;

    // Its declaration's valid call: the bits of the same gateway linked into
    // this test, every result of it.
    const std::vector<Array> args = testhost::example_call(row->declaration);
    const int nlhs = row->declaration.output_count;
    const Outcome out = call(entry, nlhs, testhost::pointers_to(args));
    const Outcome linked = call(row->entry, nlhs, testhost::pointers_to(args));
    ASSERT_TRUE(out.ok) << file << ": " << out.message;
    ASSERT_TRUE(linked.ok) << file << ": " << linked.message;
    ASSERT_FALSE(out.values.empty()) << file;
    ASSERT_EQ(linked.values.size(), out.values.size()) << file;
    ASSERT_EQ(linked.second_values.size(), out.second_values.size()) << file;
    for (std::size_t k = 0; k < out.values.size(); ++k) {
      EXPECT_EQ(bits(linked.values[k]), bits(out.values[k])) << file << " value " << k;
    }
    for (std::size_t k = 0; k < out.second_values.size(); ++k) {
      EXPECT_EQ(bits(linked.second_values[k]), bits(out.second_values[k])) << file << " second " << k;
    }
    FreeLibrary(dll);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!rbf_test::apply_x87_precision_from_environment()) return 2;
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) g_dll_names.push_back(argv[i]);
  return RUN_ALL_TESTS();
}
