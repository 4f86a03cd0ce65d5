// The one include of a declared plug-in's gateway, after
//   #define RBF_DECLARATION "<name>.decl"
// its declaration (declared.h, whose input positions it brings into scope),
// the kernel, and the host's side of the frame: the MEX frame (mex_frame.h),
// or, where RBF_HOST_PYTHON is defined, the Python binding's
// (python/rbfkernels/python_host.h). A gateway states its work once, for
// either host, in an unnamed namespace (each host links several gateways):
//
//   template <typename Run>
//   void work(const rbf::gateway::Arguments& a, double* const results[], Run& run);
//
// over its checked arguments (arguments.h) and its declared results:
// results[k] is output k's column-major storage (a scalar's one double),
// nullptr where the caller did not ask for it. It computes through run:
//   run.in_chunks(count, d, body)              body(first, last) over [0, count)
//   run.in_columns(columns, rows, lower_triangle, d, whole, piece)
//   run.in_default_fp(work)                    a value computed in the default
// (their meaning: host_bracket.h's in_interruptible_chunks,
// in_interruptible_columns and in_default_fp). RBF_GATEWAY(work) then makes
// the host's entry: mexFunction, which reads and checks the call
// (read_arguments) and makes its results (declared_result), or the Python
// module's entry of the plug-in's name.
#ifndef RBF_GATEWAY_H
#define RBF_GATEWAY_H

#include <cstdint>

#include "../kernel/rbf_kernel.h"
#include "arguments.h"
#include "declared.h"

#if defined(RBF_HOST_PYTHON)
#include "python_host.h"
#else
#include "mex_frame.h"
#endif

using namespace declared;

#endif
