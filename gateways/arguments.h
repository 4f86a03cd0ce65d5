// What a call's checks established, by input position, with no host type:
// the gateways' bodies compute from it whichever host read the call (the
// MEX frame's read_arguments, or the Python binding, which checks by the
// same declarations).
#ifndef RBF_ARGUMENTS_H
#define RBF_ARGUMENTS_H

#include <cstdint>

#include "declaration.h"

namespace rbf {
namespace gateway {

// An array's data, a scalar's first element, the extents the steps checked,
// the count and the terms in use.
struct Arguments {
  static constexpr int kMaxInputs = 8;
  const double* data[kMaxInputs] = {};
  double value[kMaxInputs] = {};
  int32_t rows[kMaxInputs] = {};
  int32_t columns[kMaxInputs] = {};
  int32_t count = 0;  // as given, truncated toward zero (count_from_scalar)
  int32_t terms = 0;  // the terms in use: capped, or the count itself
};

// One extent of a declared result, for these arguments.
inline int32_t extent_of(const Arguments& a, const Extent& e) {
  if (e.of == Extent::one_) return 1;
  return e.of == Extent::rows_ ? a.rows[e.input] : a.columns[e.input];
}

}  // namespace gateway
}  // namespace rbf

#endif
