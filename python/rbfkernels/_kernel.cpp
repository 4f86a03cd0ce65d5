// The kernel's entry points for Python (pybind11): the arithmetic of the
// plug-ins on arrays the Python layer (__init__.py) has already checked
// against the plug-ins' declarations and made C-contiguous float64, so
// nothing here converts or copies. Each call computes in the IEEE default
// floating-point environment with the GIL released, in the plug-ins' chunks
// (work_chunks.h); between chunks the main thread takes the GIL back to ask
// Python for a pending signal (Ctrl-C: KeyboardInterrupt), in the caller's
// environment, which is back in force on every exit.
//
// A C-contiguous n x d array is the kernel's column-major d x n: point i
// starts at element i*d. Results are written where the Python layer says.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "../../gateways/fp_environment.h"
#include "../../gateways/work_chunks.h"
#include "../../kernel/rbf_build_facts.h"
#include "../../kernel/rbf_kernel.h"

namespace py = pybind11;
namespace g = rbf::gateway;

namespace {

// The thread that receives Python's signals (threading.main_thread()),
// whichever thread imports the module.
unsigned long main_thread = 0;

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

// The data of an array the Python layer prepared; anything else is a fault
// of that layer, not of the caller.
const double* data_of(const py::array& a) {
  if (!py::isinstance<py::array_t<double>>(a) || !(a.flags() & py::array::c_style)) {
    throw std::logic_error("rbfkernels: an input reached the kernel not C-contiguous float64");
  }
  return static_cast<const double*>(a.data());
}

double* writable_data_of(py::array& a) {
  if (!py::isinstance<py::array_t<double>>(a) || !(a.flags() & py::array::c_style) ||
      !a.writeable()) {
    throw std::logic_error("rbfkernels: a result reached the kernel not writeable C-contiguous float64");
  }
  return static_cast<double*>(a.mutable_data());
}

double pair(const py::array& x, const py::array& y, int32_t d, double sigma) {
  const double *xs = data_of(x), *ys = data_of(y);
  double k = 0.0;
  released_in_default_fp([&](auto) { k = rbf::gaussian_kernel(xs, ys, d, sigma); });
  return k;
}

double value(const py::array& weights, const py::array& centers, int32_t d, int32_t n,
             const py::array& x, double sigma) {
  const double *w = data_of(weights), *c = data_of(centers), *p = data_of(x);
  double sum = 0.0;
  released_in_default_fp([&](auto check) {
    g::in_chunks(n > 0 ? n : 0, g::kernel_values_per_chunk(d), check,
                 [&](int64_t first, int64_t last) {
                   sum = rbf::expansion_value_terms(w, c, d, static_cast<int32_t>(first),
                                                    static_cast<int32_t>(last), p, sigma, sum);
                 });
  });
  return sum;
}

double magnitude(const py::array& weights, const py::array& centers, int32_t d, int32_t n,
                 double sigma) {
  const double *w = data_of(weights), *c = data_of(centers);
  double norm = 0.0;
  released_in_default_fp([&](auto check) {
    double total = 0.0;
    g::in_chunks(n > 0 ? int64_t{n} * n : 0, g::kernel_values_per_chunk(d), check,
                 [&](int64_t first, int64_t last) {
                   total = rbf::expansion_norm_terms(w, c, d, n, first, last, sigma, total);
                 });
    norm = rbf::norm_from_total(total);
  });
  return norm;
}

// values (m) and, where gradients is not None, the m x d gradients, over
// the m points of X; with no terms every value is +0, written in chunks.
void values_and_gradients(const py::array& weights, const py::array& centers, int32_t d,
                          int32_t n, const py::array& points, int32_t m, double sigma,
                          py::array values, py::object gradients) {
  const double *w = data_of(weights), *c = data_of(centers), *p = data_of(points);
  double* f = writable_data_of(values);
  py::array gradient_array;
  double* grad = nullptr;
  if (!gradients.is_none()) {
    gradient_array = gradients.cast<py::array>();
    grad = writable_data_of(gradient_array);
  }
  released_in_default_fp([&](auto check) {
    if (n <= 0) {
      g::in_chunks(m, g::kernel_values_per_chunk(grad != nullptr ? d : 0), check,
                   [&](int64_t first, int64_t last) {
                     if (grad != nullptr) std::fill(grad + first * d, grad + last * d, 0.0);
                     std::fill(f + first, f + last, 0.0);
                   });
      return;
    }
    g::in_chunks(int64_t{m} * n, g::kernel_values_per_chunk(d), check,
                 [&](int64_t first, int64_t last) {
                   if (grad != nullptr) {
                     rbf::expansion_gradient_at_points_terms(w, c, d, n, p, first, last, sigma,
                                                             grad, f);
                   } else {
                     rbf::expansion_value_at_points_terms(w, c, d, n, p, first, last, sigma, f);
                   }
                 });
  });
}

// The kernel's column-major rows x columns matrix of the points of `a`
// (rows of them) against those of `b` (columns of them), into k: for a
// C-contiguous m x n result the Python layer passes a = B, b = A; for an
// F-contiguous one a = A, b = B. symmetric: b is a, each pair computed once.
void gram(const py::array& a, const py::array& b, int32_t d, int32_t rows, int32_t columns,
          double sigma, bool symmetric, py::array k) {
  const double *as = data_of(a), *bs = data_of(b);
  double* out = writable_data_of(k);
  released_in_default_fp([&](auto check) {
    g::in_column_chunks(
        columns, rows, symmetric, g::kernel_values_per_chunk(d), check,
        [&](int64_t first, int64_t last) {
          const int32_t j0 = static_cast<int32_t>(first), j1 = static_cast<int32_t>(last);
          if (symmetric) {
            rbf::kernel_matrix_symmetric_columns(as, d, rows, j0, j1, sigma, out);
          } else {
            rbf::kernel_matrix_columns(as, d, rows, bs, j0, j1, sigma, out);
          }
        },
        [&](int64_t column, int64_t first, int64_t last) {
          const int32_t j = static_cast<int32_t>(column);
          const int32_t i0 = static_cast<int32_t>(first), i1 = static_cast<int32_t>(last);
          if (symmetric) {
            rbf::kernel_matrix_symmetric_column_rows(as, d, rows, j, i0, i1, sigma, out);
          } else {
            rbf::kernel_matrix_column_rows(as, d, rows, bs, j, i0, i1, sigma, out);
          }
        });
  });
}

// k[j] = the kernel value of the points x_j and y_j (rows of d), j < m.
void pairs(const py::array& x, const py::array& y, int32_t d, int64_t m, double sigma, py::array k) {
  const double *xs = data_of(x), *ys = data_of(y);
  double* out = writable_data_of(k);
  released_in_default_fp([&](auto check) {
    g::in_chunks(m, g::kernel_values_per_chunk(d), check, [&](int64_t j0, int64_t j1) {
      rbf::kernel_column_pairs(xs, ys, d, j0, j1, sigma, out);
    });
  });
}

py::dict info(int32_t d) {
  const rbf::BuildFacts facts = rbf::build_facts(d < 0 ? -1 : d);
  py::dict fields;
  fields["version"] = facts.version;
  fields["exp"] = facts.exp;
  fields["compiler"] = facts.compiler;
  fields["flags"] = facts.flags;
  fields["system"] = facts.system;
  fields["cpu"] = facts.cpu;
  fields["paths"] = facts.paths;
  fields["runs"] = facts.runs;
  fields["path"] = facts.path;
  return fields;
}

// For the tests: the calling thread's floating-point environment as bytes,
// put in force, and the default with one change (fp_environment.h's modes).
py::bytes fp_environment() {
  const rbf::fp::Environment now = rbf::fp::current();
  return py::bytes(reinterpret_cast<const char*>(&now), sizeof now);
}

void set_fp_environment(const py::bytes& saved) {
  const std::string bytes = saved;
  if (bytes.size() != sizeof(rbf::fp::Environment)) throw std::invalid_argument("not an environment");
  rbf::fp::Environment e;
  std::memcpy(&e, bytes.data(), sizeof e);
  rbf::fp::set(e);
}

py::object fp_environment_with(const std::string& mode) {
  const char* names[] = {"flush_to_zero", "denormals_are_zero", "upward", "downward", "toward_zero"};
  for (int k = 0; k < 5; ++k) {
    rbf::fp::Environment e;
    if (mode == names[k]) {
      if (!rbf::fp::with_mode(static_cast<rbf::fp::Mode>(k), &e)) return py::none();
      return py::bytes(reinterpret_cast<const char*>(&e), sizeof e);
    }
  }
  throw std::invalid_argument("no such mode");
}

}  // namespace

PYBIND11_MODULE(_kernel, module) {
  main_thread = py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
  module.doc() = "The kernel's entry points on checked, C-contiguous float64 arrays; "
                 "call them through rbfkernels' functions.";
  module.def("pair", &pair);
  module.def("value", &value);
  module.def("magnitude", &magnitude);
  module.def("values_and_gradients", &values_and_gradients);
  module.def("gram", &gram);
  module.def("pairs", &pairs);
  module.def("info", &info);
  module.def("_fp_environment", &fp_environment);
  module.def("_set_fp_environment", &set_fp_environment);
  module.def("_fp_environment_with", &fp_environment_with);
}
