// What one path is, and how a call reaches it: a Path names one lane set of
// the one list (RBF_LANE_SETS), and each operation of rbf_operations.h is a
// member that switches over the sets and calls rbf::<set>::<operation>
// directly (no table of function pointers: a reader, and a tool, can follow
// every call to its body).
#ifndef RBF_PATH_H
#define RBF_PATH_H

#include <cstdint>

#include "rbf_operations.h"

// Every lane set a build may hold, in the dispatch's order of preference,
// the plain loop last: X(set, extra...) for each. Whether a build holds one
// is stated by its own lanes file (rbf_lane_paths.h, RBF_LANE_PATH).
#define RBF_LANE_SETS(X, ...) \
  X(avx512, __VA_ARGS__)      \
  X(avx2, __VA_ARGS__)        \
  X(sse2, __VA_ARGS__)        \
  X(neon, __VA_ARGS__)        \
  X(portable, __VA_ARGS__)    \
  X(plain, __VA_ARGS__)

#define RBF_DECLARE_LANE_SET_OPERATIONS(set, unused) \
  namespace rbf {                                    \
  namespace set {                                    \
  RBF_KERNEL_OPERATIONS(RBF_DECLARE_OPERATION)       \
  }                                                  \
  }
RBF_LANE_SETS(RBF_DECLARE_LANE_SET_OPERATIONS, )

namespace rbf {
namespace paths {

#define RBF_LANE_SET_ENUMERATOR(set, unused) set,
enum class LaneSet { RBF_LANE_SETS(RBF_LANE_SET_ENUMERATOR, ) };

#define RBF_PARENTHESES_OFF(...) __VA_ARGS__
#define RBF_CALL_ON_LANE_SET(set, name, arguments) \
  case LaneSet::set:                               \
    return ::rbf::set::name arguments;
#define RBF_ADDRESS_ON_LANE_SET(set, name) \
  case LaneSet::set:                       \
    return &::rbf::set::name;
// Path::<name>(...) calls the operation on the path's lanes, and
// Path::<name>_function() gives its address (for the benchmarks that time
// a function by pointer).
#define RBF_PATH_MEMBER(result, name, parameters, arguments)                 \
  result name(RBF_PARENTHESES_OFF parameters) const {                        \
    switch (set) { RBF_LANE_SETS(RBF_CALL_ON_LANE_SET, name, arguments) }    \
    return ::rbf::plain::name arguments;                                     \
  }                                                                          \
  auto name##_function() const -> decltype(&::rbf::plain::name) {            \
    switch (set) { RBF_LANE_SETS(RBF_ADDRESS_ON_LANE_SET, name) }            \
    return &::rbf::plain::name;                                              \
  }

// One path, with the name and width of the lanes it was compiled for (as
// the path's own namespace says them).
struct Path {
  const char* lanes;
  int width;
  LaneSet set;
  RBF_KERNEL_OPERATIONS(RBF_PATH_MEMBER)
};

}  // namespace paths
}  // namespace rbf

// The path of the lane set in namespace rbf::<set>.
#define RBF_PATH_OF(set) \
  ::rbf::paths::Path { #set, ::rbf::set::kWidth, ::rbf::paths::LaneSet::set }

#endif
