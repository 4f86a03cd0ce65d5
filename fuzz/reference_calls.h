// What each plug-in computes, as a call of the reference loops
// (tests/cpp/reference.h) over its declared inputs, taken by their names in
// its declaration (gateways/<name>.decl). A declared plug-in with no line
// in kReferenceCalls is still fuzzed for its refusals, its results' sizes
// and crashes, and its results are held to the same call made again; its
// reference loop there and its line here compare its bits too.
#ifndef RBF_FUZZ_REFERENCE_CALLS_H
#define RBF_FUZZ_REFERENCE_CALLS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "declaration.h"
#include "reference.h"

namespace fuzzref {

// One input of a valid call: its data (what the call may read of it), its
// extents and, for a scalar or count, its first value.
struct Input {
  const double* data;
  std::size_t rows;
  std::size_t columns;
  double first;
};

struct Call {
  const rbf::gateway::Declaration* declaration;
  const Input* inputs;
  int32_t terms;  // as the declaration's terms step sets it; 0 without one

  const Input& operator[](const char* name) const {
    const int i = declaration->index_of(name);
    if (i == rbf::gateway::none) {
      std::fprintf(stderr, "reference call of %s: no input '%s' in its declaration\n",
                   declaration->name, name);
      std::abort();
    }
    return inputs[i];
  }
  int32_t terms_in_use() const { return terms > 0 ? terms : 0; }
};

// results[k] has the size the declaration gives output k, column-major;
// the call fills every declared output.
using Reference = void (*)(const Call&, std::vector<double>* results);

inline void pair(const Call& c, std::vector<double>* r) {
  const Input &x = c["x"], &y = c["y"];
  r[0][0] = reference::gaussian_kernel(x.data, y.data, static_cast<int32_t>(x.rows), c["sigma"].first);
}

inline void eval(const Call& c, std::vector<double>* r) {
  const Input& centers = c["centers"];
  r[0][0] = reference::expansion_value(c["weights"].data, centers.data,
                                       static_cast<int32_t>(centers.rows), c.terms_in_use(),
                                       c["x"].data, c["sigma"].first);
}

inline void magnitude(const Call& c, std::vector<double>* r) {
  const Input& centers = c["centers"];
  r[0][0] = reference::expansion_norm(c["weights"].data, centers.data,
                                      static_cast<int32_t>(centers.rows), c.terms_in_use(),
                                      c["sigma"].first);
}

// With no terms every value is +0 and X is not read.
inline void evalpoints(const Call& c, std::vector<double>* r) {
  const Input &centers = c["centers"], &X = c["X"];
  const int32_t d = static_cast<int32_t>(centers.rows), n = c.terms_in_use();
  for (std::size_t j = 0; j < X.columns && n > 0; ++j) {
    r[0][j] = reference::expansion_value(c["weights"].data, centers.data, d, n, X.data + j * d,
                                         c["sigma"].first);
  }
}

inline void gradient(const Call& c, std::vector<double>* r) {
  const Input &centers = c["centers"], &X = c["X"];
  const int32_t d = static_cast<int32_t>(centers.rows), n = c.terms_in_use();
  for (std::size_t j = 0; j < X.columns && n > 0; ++j) {
    reference::expansion_gradient(c["weights"].data, centers.data, d, n, X.data + j * d,
                                  c["sigma"].first, r[0].data() + j * d, &r[1][j]);
  }
}

inline void gram(const Call& c, std::vector<double>* r) {
  const Input &A = c["A"], &B = c["B"];
  const std::size_t d = A.rows, m = A.columns;
  for (std::size_t j = 0; j < B.columns && m > 0; ++j) {
    for (std::size_t i = 0; i < m; ++i) {
      r[0][j * m + i] = reference::gaussian_kernel(A.data + i * d, B.data + j * d,
                                                   static_cast<int32_t>(d), c["sigma"].first);
    }
  }
}

inline void pairs(const Call& c, std::vector<double>* r) {
  const Input &X = c["X"], &Y = c["Y"];
  const std::size_t d = X.rows;
  for (std::size_t j = 0; j < X.columns; ++j) {
    r[0][j] = reference::gaussian_kernel(X.data + j * d, Y.data + j * d, static_cast<int32_t>(d),
                                         c["sigma"].first);
  }
}

struct ReferenceCall {
  const char* plugin;
  Reference call;
};

constexpr ReferenceCall kReferenceCalls[] = {
    {"rbfeval", eval},           {"rbfevalpoints", evalpoints}, {"rbfgradient", gradient},
    {"rbfgram", gram},           {"rbfmagnitude", magnitude},   {"rbfpair", pair},
    {"rbfpairs", pairs},
};

constexpr bool same_text(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

constexpr Reference reference_of(const char* plugin) {
  for (const ReferenceCall& r : kReferenceCalls) {
    if (same_text(r.plugin, plugin)) return r.call;
  }
  return nullptr;
}

}  // namespace fuzzref

#endif
