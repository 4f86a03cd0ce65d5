// The declaration of one plug-in as C++ constants, from its .decl file:
//   #define RBF_DECLARATION "rbfgram.decl"
//   #include "declared.h"
// gives, in namespace declared (or RBF_DECLARATION_NAMESPACE where the
// includer names one, to hold several), inside an unnamed namespace (a
// binary links several gateways, each with its own declared), the enum of its inputs' positions
// (rbfgram's A, B and sigma), kName and kDeclaration. Included once for
// each declaration; the .decl file is read twice, for the positions and for
// the statements.
#include "declaration.h"

#ifndef RBF_DECLARATION
#error "define RBF_DECLARATION as the .decl file to read"
#endif
#ifndef RBF_DECLARATION_NAMESPACE
#define RBF_DECLARATION_NAMESPACE declared
#endif

namespace {
namespace RBF_DECLARATION_NAMESPACE {

using ::rbf::gateway::columns_of;
using ::rbf::gateway::none;
using ::rbf::gateway::one;
using ::rbf::gateway::rows_of;

// The inputs' positions, by their names.
#define RBF_PLUGIN(name)
#define RBF_INPUT(name, kind) name,
#define RBF_CHECK(...)
#define RBF_OUTPUT(...)
#define RBF_OUTPUT_IF_ASKED(...)
#define RBF_EXAMPLE(...)
#define RBF_SPLIT(...)
#define RBF_SPLIT_LOCAL_PAYS(...)
enum InputPosition : int {
#include RBF_DECLARATION
  kInputCount
};
#undef RBF_PLUGIN
#undef RBF_INPUT
#undef RBF_CHECK
#undef RBF_OUTPUT
#undef RBF_OUTPUT_IF_ASKED
#undef RBF_EXAMPLE

// Each statement a call on the declaration being built, in the file's order.
constexpr ::rbf::gateway::Declaration declare() {
  ::rbf::gateway::Declaration d{};
#define RBF_PLUGIN(name) d.plugin(#name);
#define RBF_INPUT(name, kind) d.input(#name, ::rbf::gateway::Kind::kind);
#define RBF_CHECK(step, ...) d.check(::rbf::gateway::Check{::rbf::gateway::Step::step, __VA_ARGS__});
#define RBF_OUTPUT(name, rows, columns) d.output(#name, rows, columns, false);
#define RBF_OUTPUT_IF_ASKED(name, rows, columns) d.output(#name, rows, columns, true);
#define RBF_EXAMPLE(input, rows, columns, ...) d.example(input, rows, columns, {__VA_ARGS__});
#include RBF_DECLARATION
  d.finish();
  return d;
}

constexpr ::rbf::gateway::Declaration kDeclaration = declare();
constexpr const char* kName = kDeclaration.name;

#undef RBF_PLUGIN
#undef RBF_INPUT
#undef RBF_CHECK
#undef RBF_OUTPUT
#undef RBF_OUTPUT_IF_ASKED
#undef RBF_EXAMPLE
#undef RBF_SPLIT
#undef RBF_SPLIT_LOCAL_PAYS

}  // namespace RBF_DECLARATION_NAMESPACE
}  // namespace

#undef RBF_DECLARATION
#undef RBF_DECLARATION_NAMESPACE
