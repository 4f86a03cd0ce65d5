// The plug-ins as Windows DLLs, loaded by the file names given on the
// command line. Each must answer through its export mexFunction, with the
// host's API imported from the test host's DLL: a refusal is thrown in the
// host DLL and caught there, through the plug-in's frames, and a value has
// the bits of the kernel in this process.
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

// One call with values for each plug-in this test knows, with the result the
// kernel gives in this process.
struct ValueCall {
  std::vector<Array> args;
  double expected;
};

bool value_call_for(const std::string& plugin, ValueCall& out) {
  Sampler sample(11);
  const int32_t d = 5, n = 37;
  const Array centers = matrix(d, n, sample.values(static_cast<std::size_t>(d) * n, 0.0));
  const Array weights = row(sample.values(n, 0.0));
  const Array x = column(sample.values(d, 0.0));
  const Array y = column(sample.values(d, 0.0));
  const double sigma = 1.7;
  if (plugin == "rbfpair") {
    out = {{x, y, scalar(sigma)}, rbf::gaussian_kernel(x.real.data(), y.real.data(), d, sigma)};
  } else if (plugin == "rbfeval") {
    out = {{weights, centers, x, scalar(n), scalar(sigma)},
           rbf::expansion_value(weights.real.data(), centers.real.data(), d, n, x.real.data(),
                                sigma)};
  } else if (plugin == "rbfmagnitude") {
    out = {{weights, centers, scalar(n), scalar(sigma)},
           rbf::expansion_norm(weights.real.data(), centers.real.data(), d, n, sigma)};
  } else if (plugin == "rbfevalpoints") {  // the 1 x 1 row of values at x alone
    out = {{weights, centers, x, scalar(n), scalar(sigma)},
           rbf::expansion_value(weights.real.data(), centers.real.data(), d, n, x.real.data(),
                                sigma)};
  } else if (plugin == "rbfgram") {  // the 1 x 1 kernel matrix of x against y
    out = {{x, y, scalar(sigma)}, rbf::gaussian_kernel(x.real.data(), y.real.data(), d, sigma)};
  } else {
    return false;
  }
  return true;
}

// Every plug-in of the test host's table is named on the command line, and
// has a call here.
TEST(Dll, EveryPluginOfTheTableIsLoaded) {
  for (const testhost::PluginRow& row : testhost::kPluginRows) {
    bool named = false;
    for (const std::string& file : g_dll_names) named = named || plugin_of(file) == row.name;
    EXPECT_TRUE(named) << row.name << ": no DLL named on the command line";
    ValueCall value;
    EXPECT_TRUE(value_call_for(row.name, value)) << row.name << ": no value call in dll_test.cpp";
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
    EXPECT_EQ(row->inputs_message, refused.message) << file;

    ValueCall value;
    if (value_call_for(plugin_of(file), value)) {
      ASSERT_FALSE(std::isnan(value.expected)) << file;
      std::vector<const Array*> args;
      for (const Array& a : value.args) args.push_back(&a);
      const Outcome out = call(entry, 1, args);
      ASSERT_TRUE(out.ok) << file << ": " << out.message;
      EXPECT_EQ(bits(value.expected), bits(out.value)) << file;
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
