// The Python binding's side of the gateways' frame (gateways/gateway.h with
// RBF_HOST_PYTHON): each gateway's work, compiled into the module
// rbfkernels._kernel, runs on arguments the Python layer has checked by the
// same declaration (declarations.py) and results it has made. Each chunk
// loop runs with the GIL released in the IEEE default floating-point
// environment; between chunks the main thread takes the GIL back to ask
// Python for a pending signal (Ctrl-C: KeyboardInterrupt), in the caller's
// environment, which is back in force on every exit. RBF_GATEWAY(work)
// registers the work under the plug-in's name for _kernel.call.
#ifndef RBF_PYTHON_HOST_H
#define RBF_PYTHON_HOST_H

#include <pybind11/pybind11.h>

#include <cstdint>
#include <vector>

#include "../../gateways/arguments.h"
#include "../../gateways/declaration.h"
#include "../../gateways/fp_environment.h"
#include "../../gateways/work_chunks.h"

namespace rbf {
namespace python {

namespace py = pybind11;

// The thread that receives Python's signals (threading.main_thread()),
// whichever thread imports the module; set when the module is imported.
inline unsigned long main_thread = 0;

// Thrown between chunks when a signal handler raised (KeyboardInterrupt);
// the Python error stays set and is raised once the GIL is held again.
struct Interrupted {};

// Runs work(check) with the GIL released in the default floating-point
// environment; check() hands the caller's environment back, asks Python
// for signals (main thread only: other threads never receive them) and
// puts the default back. The caller's environment is in force again on
// every exit, the interrupt's included.
template <typename Work>
void released_in_default_fp(Work work) {
  const bool asks_signals = PyThread_get_thread_ident() == main_thread;
  bool interrupted = false;
  {
    py::gil_scoped_release released;
    const rbf::fp::Environment caller = rbf::fp::enter_default();
    const rbf::fp::Environment inside = rbf::fp::default_from(caller);
    try {
      work([&] {
        if (!asks_signals) return;
        rbf::fp::leave(caller);
        {
          py::gil_scoped_acquire held;
          if (PyErr_CheckSignals() != 0) throw Interrupted{};
        }
        rbf::fp::set(inside);
      });
    } catch (const Interrupted&) {
      interrupted = true;
    }
    rbf::fp::leave(caller);
  }
  if (interrupted) throw py::error_already_set();
}

// The Python host's run of a gateway's work (gateway.h).
struct PythonRun {
  template <typename Body>
  void in_chunks(int64_t count, int32_t d, Body body) {
    released_in_default_fp([&](auto check) {
      gateway::in_chunks(count, gateway::kernel_values_per_chunk(d), check, body);
    });
  }
  template <typename Whole, typename Piece>
  void in_columns(int64_t columns, int64_t rows, bool lower_triangle, int32_t d, Whole whole,
                  Piece piece) {
    released_in_default_fp([&](auto check) {
      gateway::in_column_chunks(columns, rows, lower_triangle, gateway::kernel_values_per_chunk(d),
                                check, whole, piece);
    });
  }
  template <typename Work>
  double in_default_fp(Work work) {
    double value = 0.0;
    released_in_default_fp([&](auto) { value = work(); });
    return value;
  }
};

// Every gateway compiled into the module, by its declaration.
using Entry = void (*)(const gateway::Arguments&, double* const results[]);
struct Gateway {
  const gateway::Declaration* declaration;
  Entry entry;
};

inline std::vector<Gateway>& gateways() {
  static std::vector<Gateway> all;
  return all;
}

struct Registration {
  Registration(const gateway::Declaration& declaration, Entry entry) {
    gateways().push_back(Gateway{&declaration, entry});
  }
};

}  // namespace python
}  // namespace rbf

#define RBF_GATEWAY(work)                                                                   \
  namespace {                                                                               \
  const ::rbf::python::Registration registration(                                           \
      kDeclaration, [](const ::rbf::gateway::Arguments& a, double* const results[]) {       \
        ::rbf::python::PythonRun run;                                                       \
        work(a, results, run);                                                              \
      });                                                                                   \
  }

#endif
