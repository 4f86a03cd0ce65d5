// The ground floor's plain loops: rbf_kernel.h's results computed one
// center at a time, exactly in the order it documents. They are the
// reference every lane path must match and the dispatch's last path; each
// is an operation of rbf_operations.h, with the name and arguments every
// lane set gives it, so the plain loop is a path like the others.
#ifndef RBF_PLAIN_LOOPS_H
#define RBF_PLAIN_LOOPS_H

#include <cstdint>

#include "rbf_operations.h"

namespace rbf {
namespace plain {

constexpr int kWidth = 1;

RBF_KERNEL_OPERATIONS(RBF_DECLARE_OPERATION)

}  // namespace plain
}  // namespace rbf

#endif
