// The module rbfkernels._kernel: one entry, call(plug-in, inputs, count,
// terms, outputs), for every gateway compiled into it (gateways/<name>.cpp
// with RBF_HOST_PYTHON: their work and python_host.h's run of it), on
// arrays the Python layer (__init__.py) has already checked against the
// plug-in's declaration and made C-contiguous float64, so nothing here
// converts or copies; and rbfinfo's facts and the tests' floating-point
// helpers.
//
// A C-contiguous n x d array is the kernel's column-major d x n: its rows
// (coordinates) are the last extent, its columns (points) the product of the
// others. Results are written where the Python layer says.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../gateways/arguments.h"
#include "../../gateways/fp_environment.h"
#include "../../kernel/rbf_build_facts.h"
#include "python_host.h"

namespace py = pybind11;
namespace g = rbf::gateway;

namespace {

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

const rbf::python::Gateway& gateway_named(const std::string& name) {
  for (const rbf::python::Gateway& g : rbf::python::gateways()) {
    if (name == g.declaration->name) return g;
  }
  throw std::invalid_argument("rbfkernels: no gateway '" + name + "' in this build");
}

// An extent that fits the arithmetic's 32-bit counts, as a checked one
// does; one that does not, the call's checks never let a work read.
int32_t extent(int64_t e) { return e < INT32_MAX ? static_cast<int32_t>(e) : INT32_MAX; }

// The plug-in's work on its inputs (by position: an array, or a scalar's or
// count's value), its count and terms as the checks set them, and its
// results: an array of the declared size for each matrix result (None for
// one not asked), None for each scalar one. Returns the scalar results' values
// (None in the matrices' places).
py::tuple call(const std::string& name, const py::list& inputs, int32_t count, int32_t terms,
               const py::list& outputs) {
  const rbf::python::Gateway& gateway = gateway_named(name);
  const g::Declaration& d = *gateway.declaration;
  if (static_cast<int>(inputs.size()) != d.input_count ||
      static_cast<int>(outputs.size()) != d.output_count) {
    throw std::logic_error("rbfkernels: " + name + " called with another count of inputs or results");
  }
  g::Arguments a;
  a.count = count;
  a.terms = terms;
  for (int i = 0; i < d.input_count; ++i) {
    if (d.inputs[i].kind == g::Kind::array) {
      const py::array array = inputs[i].cast<py::array>();
      a.data[i] = data_of(array);
      const py::ssize_t dims = array.ndim();
      int64_t points = 1;
      for (py::ssize_t k = 0; k + 1 < dims; ++k) points *= array.shape(k);
      a.rows[i] = extent(dims > 0 ? array.shape(dims - 1) : 1);
      a.columns[i] = extent(points);
    } else {
      a.value[i] = inputs[i].cast<double>();
    }
  }
  double scalars[g::kMaxOutputs] = {};
  double* results[g::kMaxOutputs] = {};
  std::vector<py::array> arrays;  // alive while the work writes them
  for (int k = 0; k < d.output_count; ++k) {
    const g::Output& out = d.outputs[k];
    const py::object given = outputs[k];
    if (out.scalar()) {
      results[k] = &scalars[k];
      continue;
    }
    if (given.is_none()) {
      if (!out.if_asked) throw std::logic_error("rbfkernels: " + name + "'s first result is always made");
      continue;
    }
    arrays.push_back(given.cast<py::array>());
    results[k] = writable_data_of(arrays.back());
    const int64_t wanted = int64_t{g::extent_of(a, out.rows)} * g::extent_of(a, out.columns);
    if (arrays.back().size() != wanted) {
      throw std::logic_error("rbfkernels: " + name + "'s result " + out.name + " reached the kernel of another size");
    }
  }
  gateway.entry(a, results);
  py::tuple values(d.output_count);
  for (int k = 0; k < d.output_count; ++k) {
    values[k] = d.outputs[k].scalar() ? py::object(py::float_(scalars[k])) : py::object(py::none());
  }
  return values;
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
  rbf::python::main_thread = py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
  module.doc() = "The plug-ins' work on checked, C-contiguous float64 arrays; "
                 "call it through rbfkernels' functions.";
  module.def("call", &call);
  module.def("info", &info);
  module.def("_fp_environment", &fp_environment);
  module.def("_set_fp_environment", &set_fp_environment);
  module.def("_fp_environment_with", &fp_environment_with);
}
