// The declaration of one plug-in as C++ constants, from its .decl file:
//   #define RBF_DECLARATION "rbfgram.decl"
//   #include "declared.h"
// gives, in namespace declared (or RBF_DECLARATION_NAMESPACE where the
// includer names one, to hold several), the enum of its inputs' positions
// (rbfgram's A, B and sigma), kDeclaration, and kExampleValues_<input>.
// Included once for each declaration; the .decl file is read once a pass.
#include "declaration.h"

#ifndef RBF_DECLARATION
#error "define RBF_DECLARATION as the .decl file to read"
#endif
#ifndef RBF_DECLARATION_NAMESPACE
#define RBF_DECLARATION_NAMESPACE declared
#endif

namespace RBF_DECLARATION_NAMESPACE {

using ::rbf::gateway::columns_of;
using ::rbf::gateway::none;
using ::rbf::gateway::one;
using ::rbf::gateway::rows_of;

#define RBF_PLUGIN(name)
#define RBF_INPUT(name, kind)
#define RBF_CHECK(...)
#define RBF_OUTPUT(...)
#define RBF_OUTPUT_IF_ASKED(...)
#define RBF_EXAMPLE(...)
#define RBF_SPLIT(...)
#define RBF_SPLIT_LOCAL_PAYS(...)

// The inputs' positions, by their names.
#undef RBF_INPUT
#define RBF_INPUT(name, kind) name,
enum InputPosition : int {
#include RBF_DECLARATION
  kInputCount
};
#undef RBF_INPUT
#define RBF_INPUT(name, kind)

#undef RBF_PLUGIN
#define RBF_PLUGIN(name) constexpr const char kName[] = #name;
#include RBF_DECLARATION
#undef RBF_PLUGIN
#define RBF_PLUGIN(name)

#undef RBF_INPUT
#define RBF_INPUT(name, kind) {#name, ::rbf::gateway::Kind::kind},
constexpr ::rbf::gateway::Input kInputs[] = {
#include RBF_DECLARATION
};
#undef RBF_INPUT
#define RBF_INPUT(name, kind)

#undef RBF_CHECK
#define RBF_CHECK(step, ...) ::rbf::gateway::Check{::rbf::gateway::Step::step, __VA_ARGS__},
constexpr ::rbf::gateway::Check kChecks[] = {
#include RBF_DECLARATION
    ::rbf::gateway::Check{::rbf::gateway::Step::rows, none}};  // not a step: ends the list
#undef RBF_CHECK
#define RBF_CHECK(...)

#undef RBF_OUTPUT
#undef RBF_OUTPUT_IF_ASKED
#define RBF_OUTPUT(name, rows, columns) ::rbf::gateway::Output{#name, rows, columns, false},
#define RBF_OUTPUT_IF_ASKED(name, rows, columns) ::rbf::gateway::Output{#name, rows, columns, true},
constexpr ::rbf::gateway::Output kOutputs[] = {
#include RBF_DECLARATION
};
#undef RBF_OUTPUT
#undef RBF_OUTPUT_IF_ASKED
#define RBF_OUTPUT(...)
#define RBF_OUTPUT_IF_ASKED(...)

// Each example's values after a leading 0, so that an empty one is an array.
#undef RBF_EXAMPLE
#define RBF_EXAMPLE(input, rows, columns, ...) constexpr double kExampleValues_##input[] = {0, __VA_ARGS__};
#include RBF_DECLARATION
#undef RBF_EXAMPLE
#define RBF_EXAMPLE(input, rows, columns, ...)                                                  \
  ::rbf::gateway::Example{input, rows, columns, kExampleValues_##input + 1,                    \
                          sizeof kExampleValues_##input / sizeof(double) - 1},
constexpr ::rbf::gateway::Example kExamples[] = {
#include RBF_DECLARATION
};
#undef RBF_EXAMPLE
#define RBF_EXAMPLE(...)

constexpr int kOutputCount = static_cast<int>(sizeof kOutputs / sizeof kOutputs[0]);
constexpr const char* kInputsMessages[] = {
    " 0 inputs required.", " 1 input required.",  " 2 inputs required.",
    " 3 inputs required.", " 4 inputs required.", " 5 inputs required.",
    " 6 inputs required.", " 7 inputs required.", " 8 inputs required."};
static_assert(kInputCount < 9, "at most 8 inputs");
static_assert(kOutputCount == 1 || kOutputCount == 2, "one result, and at most one the caller may leave off");

constexpr ::rbf::gateway::Declaration kDeclaration{
    kName,
    kInputs,
    kInputCount,
    kChecks,
    static_cast<int>(sizeof kChecks / sizeof kChecks[0]) - 1,
    kOutputs,
    kOutputCount,
    kExamples,
    static_cast<int>(sizeof kExamples / sizeof kExamples[0]),
    kInputsMessages[kInputCount],
    kOutputCount == 2 ? " 1 or 2 outputs required." : " 1 output required."};

#undef RBF_PLUGIN
#undef RBF_INPUT
#undef RBF_CHECK
#undef RBF_OUTPUT
#undef RBF_OUTPUT_IF_ASKED
#undef RBF_EXAMPLE
#undef RBF_SPLIT
#undef RBF_SPLIT_LOCAL_PAYS

}  // namespace RBF_DECLARATION_NAMESPACE

#undef RBF_DECLARATION
#undef RBF_DECLARATION_NAMESPACE
