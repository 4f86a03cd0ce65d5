// info = rbfinfo(d): what this build of the plug-ins is, and the lane path a
// call of d coordinates takes on this CPU, as a struct of text fields that a
// bug report can quote. Asked afresh on each call; nothing is kept.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "../kernel/rbf_build_facts.h"
#include "mex_frame.h"

// The digest of the sources the plug-ins were built from: each build (CMake,
// rbfbuild, the package's Makefile) writes it into rbf_sources_digest.h for
// this compile (cmake/build_identity.cmake). A build by hand has none.
#if defined(RBF_HAVE_SOURCES_DIGEST)
#include "rbf_sources_digest.h"
#else
#define RBF_SOURCES_DIGEST "unknown (built by hand, without the digest a build writes)"
#endif

namespace g = rbf::gateway;

namespace {

// The lines of build-identity.txt, which the build writes beside the plug-ins.
constexpr char kIdentityFormat[] = "sources: %s\nexp: %s\n";

// D truncated toward zero; below zero, -Inf and NaN ask for every range (-1);
// from 2^31 on (Inf too), the most coordinates a call takes, 2147483647.
int32_t coordinates_asked(double v) {
  if (std::isnan(v) || v <= -1.0) return -1;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(v);
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  static const char kName[] = "rbfinfo";
  g::check_arity(nlhs, nrhs, 1, " 1 input required.");

  const int32_t d = coordinates_asked(g::scalar_value(kName, prhs[0], "d"));
  const rbf::BuildFacts facts = rbf::build_facts(d);
  char identity[sizeof kIdentityFormat + sizeof RBF_SOURCES_DIGEST + 32];
  std::snprintf(identity, sizeof identity, kIdentityFormat, RBF_SOURCES_DIGEST, facts.exp);

  const char* names[] = {"version", "exp",  "compiler", "flags", "system",
                         "cpu",     "paths", "runs",    "path",  "identity"};
  const char* texts[] = {facts.version, facts.exp,   facts.compiler,
                         facts.flags,   facts.system, facts.cpu,
                         facts.paths,   facts.runs,  facts.path, identity};
  g::return_text_fields(plhs, names, texts, sizeof names / sizeof names[0]);
}
