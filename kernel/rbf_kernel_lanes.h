// What the block algorithm (rbf_kernel_lanes.inc) uses from outside the
// namespace each lanes file compiles it in: every lanes file includes this
// before its own `Lanes`.
#ifndef RBF_KERNEL_LANES_H
#define RBF_KERNEL_LANES_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy, for the bit patterns of rbf_exp_lanes.inc
#include <type_traits>

#include "rbf_kernel.h"
#include "rbf_kernel_exp.h"
#include "rbf_lane_paths.h"
#include "rbf_pair_rows.h"

#endif
