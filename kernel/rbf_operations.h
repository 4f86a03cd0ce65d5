// The kernel's operations: what every path (the plain loops and every lane
// set) defines under the same name in its own namespace. From this one list,
// RBF_KERNEL_OPERATIONS, come each path's declarations (rbf_plain_loops.h,
// rbf_path.h), the dispatch's calls (rbf::paths::Path, a switch over the lane
// sets calling rbf::<set>::<name> directly) and a lane set's stand-ins where
// the build does not hold it.
//
// An operation is one file, kernel/operation_<name>.inc, which CMake lists in
// rbf_operation_files.inc (cmake/operation_files.cmake). The file holds its
// parts, each under the macro its includer defines around the include:
//   RBF_OPERATION_SIGNATURE_PART  RBF_OPERATION_<name>(X), its line of the list:
//                                 X(result, name, (parameters), (arguments))
//                                 (this header)
//   RBF_OPERATION_PUBLIC_PART     its public declarations, each with the order of
//                                 its rounded operations (rbf_kernel.h, namespace rbf)
//   RBF_OPERATION_PLAIN_LOOP_PART rbf::plain::<name>, the reference order
//                                 (rbf_arithmetic.cpp)
//   RBF_OPERATION_LANES_PART      its body over the block algorithm, compiled in
//                                 each lane set's namespace (rbf_kernel_lanes.inc,
//                                 by each lanes_<set>.cpp)
//   RBF_OPERATION_ENTRY_PART      its public entry points, which choose the path
//                                 per call (rbf_dispatch.cpp, namespace rbf)
//   RBF_OPERATION_CHECK_PART      void <name>_matches_reference(const Path&): every
//                                 path against the reference on random inputs, bit
//                                 for bit (tests/cpp/paths_test.cpp runs it on each)
// Nothing else lists an operation: the list below, the public header, every
// lane set and the path tests take each from its file.
#ifndef RBF_OPERATIONS_H
#define RBF_OPERATIONS_H

#include <cstdint>

#define RBF_OPERATION_SIGNATURE_PART
#include "rbf_operation_files.inc"
#undef RBF_OPERATION_SIGNATURE_PART

// X(result, name, (parameters), (arguments)) for each operation.
#define RBF_KERNEL_OPERATIONS(X) RBF_OPERATIONS_OF_FILES(X)

#define RBF_DECLARE_OPERATION(result, name, parameters, arguments) result name parameters;

// Each operation of a lane set the build does not hold: the plain loop's.
// Never taken (the set's row is left out of the list); they let the
// dispatch's switch name every lane set on every build.
#define RBF_OPERATION_BY_PLAIN_LOOP(result, name, parameters, arguments) \
  result name parameters { return ::rbf::plain::name arguments; }

#endif
