// The one list of paths, in the dispatch's order of preference, so that the
// dispatch, the tests and the benchmarks walk the same rows; and the row
// that each lanes file states for itself (RBF_LANE_PATH). Every path returns
// the bits of the plain loops.
#ifndef RBF_LANE_PATHS_H
#define RBF_LANE_PATHS_H

#include <cstdint>

#include "rbf_cpu_features.h"
#include "rbf_path.h"

namespace rbf {
namespace paths {

// From this many coordinates on the block algorithm keeps fewer lane groups
// in flight (rbf_kernel_lanes.inc), and the AVX-512 lanes are taken.
constexpr int32_t kManyCoordinates = 9;

// The gradient's sums of this many vectors of coordinates (8 * kWidth
// coordinates) at a time stay in registers over each block of centers
// (rbf_kernel_lanes.inc).
constexpr int32_t kGradientRegisterVectors = 8;

// The fewest coordinates of a path that no call takes: its lanes measured
// slower than the next path's on rows of every length. Its row stays in the
// list, so that the path tests still hold its bits against the plain loop.
constexpr int32_t kNeverTaken = INT32_MAX;

// One row of the list: a compiled path, what it needs of the CPU (its target string, "" when it runs on
// every CPU the build runs on), whether this CPU runs it, and the fewest
// coordinates and the fewest centers per row for which the dispatch takes it
// (a shorter row takes the next path that runs here).
struct LanePath {
  const char* name;  // nullptr: a lane set the build does not hold
  Path path;
  const char* cpu_needs;
  bool runs_here;
  int32_t from_coordinates;
  int32_t from_centers;
  bool takes(int32_t d, int64_t row_length) const {
    return runs_here && from_coordinates != kNeverTaken && d >= from_coordinates &&
           row_length >= from_centers;
  }
};

struct LanePathList {
  static constexpr int kCapacity = 8;
  LanePath rows[kCapacity];
  int count = 0;
  const LanePath* begin() const { return rows; }
  const LanePath* end() const { return rows + count; }
};

// Each path's row, as `found` says the CPU runs it: defined by the
// RBF_LANE_PATH line of its lanes file (the plain loop's in rbf_dispatch.cpp),
// or, where the build does not hold the lane set, by RBF_NO_LANE_PATH, whose
// row is empty.
#define RBF_DECLARE_LANE_PATH_ROW(set, unused) LanePath set##_row(const cpu::Features& found);
RBF_LANE_SETS(RBF_DECLARE_LANE_PATH_ROW, )

// Every compiled path, in the dispatch's order of preference (the plain loop
// last), with runs_here as `found` says. Built afresh on each call: no table
// of pointers in static data.
LanePathList lane_paths(const cpu::Features& found);

// The path a call over `d` coordinates, rows of `row_length` centers and
// `kernel_values` kernel values takes, chosen now on this CPU: the first row
// that runs here and takes d and the row length. Below cpu::kWorthAskingFrom kernel
// values the CPU is not asked, and the first row every CPU runs is taken
// (the same bits).
Path selected_path(int32_t d, int64_t row_length, int64_t kernel_values);

}  // namespace paths
}  // namespace rbf

// The row of the path in namespace rbf::<set>, which runs where the CPU has
// every feature its target string names, for calls of from_coordinates or
// more coordinates over rows of from_centers or more centers. It stands after any target attribute of the lanes file
// is popped: the dispatch calls it on every CPU.
#define RBF_LANE_PATH(set, target, from_coordinates, from_centers)                                      \
  namespace rbf {                                                                           \
  namespace paths {                                                                         \
  static_assert((cpu::features_named(target) & cpu::kUnknownFeature) == 0,                  \
                #set ": the CPU check answers no feature of that name (rbf_cpu_features.h)"); \
  LanePath set##_row(const cpu::Features& found) {                                          \
    constexpr uint32_t kNeeds = cpu::features_named(target);                                \
    return {#set, RBF_PATH_OF(set), target, found.has(kNeeds), from_coordinates, from_centers}; \
  }                                                                                         \
  }                                                                                         \
  }

// The row of a lane set this build does not hold (empty, left out of the
// list), and its operations, the plain loops', which no call takes.
#define RBF_NO_LANE_PATH(set)                                         \
  namespace rbf {                                                     \
  namespace set {                                                     \
  RBF_KERNEL_OPERATIONS(RBF_OPERATION_BY_PLAIN_LOOP)                  \
  }                                                                   \
  namespace paths {                                                   \
  LanePath set##_row(const cpu::Features&) { return LanePath{}; }     \
  }                                                                   \
  }

#endif
