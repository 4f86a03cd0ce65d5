// The top floor: the one list of lane paths, the choice among them per call,
// and the entry points of rbf_kernel.h, which take that choice: those of each
// operation from its file (kernel/operation_<name>.inc).
#include "rbf_compiler.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "rbf_cpu_features.h"
#include "rbf_kernel.h"
#include "rbf_kernel_exp.h"
#include "rbf_lane_paths.h"
#include "rbf_pair_rows.h"
#include "rbf_plain_loops.h"

// The plain loop's row: every build, every CPU, every call.
RBF_LANE_PATH(plain, "", 0, 0)

namespace rbf {
namespace paths {

// Each lane set's row as its lanes file states it, in the order of
// RBF_LANE_SETS. Rows of lane sets the build does not hold are empty and
// left out.
#define RBF_LANE_PATH_ROW(set, found) set##_row(found),
LanePathList lane_paths(const cpu::Features& found) {
  LanePathList list;
  for (const LanePath& row : {RBF_LANE_SETS(RBF_LANE_PATH_ROW, found)}) {
    if (row.name != nullptr) list.rows[list.count++] = row;
  }
  return list;
}

Path selected_path(int32_t d, int64_t row_length, int64_t kernel_values) {
  const cpu::Features cpu =
      kernel_values >= cpu::kWorthAskingFrom ? cpu::features() : cpu::Features{};
  for (const LanePath& path : lane_paths(cpu)) {
    if (path.takes(d, row_length)) return path.path;
  }
  return RBF_PATH_OF(plain);  // not reached: the plain loop's row takes every call
}

}  // namespace paths

namespace {

// The size a piece of kernel values of d coordinates is chosen by. The
// pieces of a chunked call at many coordinates hold few kernel values, each
// worth many at the few coordinates where kWorthAskingFrom was measured: one
// of d coordinates counts as (d + 16) / 18 of them (its exp costs about as
// much as 16 coordinates), so that such pieces still take the widest lanes.
int64_t piece_size(int32_t d, int64_t first, int64_t last) {
  const int64_t values = last > first ? last - first : 0;
  if (values >= cpu::kWorthAskingFrom) return values;
  const int64_t weight = ((d > 0 ? d : 0) + 16) / 18;
  return weight > 1 ? values * weight : values;
}

}  // namespace

// The entry points of the operations of one file each
// (kernel/operation_<name>.inc), each choosing its path per call.
#define RBF_OPERATION_ENTRY_PART
#include "rbf_operation_files.inc"
#undef RBF_OPERATION_ENTRY_PART

}  // namespace rbf
