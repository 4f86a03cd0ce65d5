// info = rbfinfo(d): what this build of the plug-ins is, and the lane path a
// call of d coordinates takes on this CPU, as a struct of text fields that a
// bug report can quote. Asked afresh on each call; nothing is kept.
#include "../kernel/rbf_build_facts.h"
#include "mex_frame.h"

namespace g = rbf::gateway;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  static const char kName[] = "rbfinfo";
  g::check_arity(nlhs, nrhs, 1, " 1 input required.");

  // Truncated toward zero; below zero (or not a number) asks for every range.
  const int32_t d = g::count_from_scalar(g::scalar_value(kName, prhs[0], "d"));
  const rbf::BuildFacts facts = rbf::build_facts(d < 0 ? -1 : d);

  const char* names[] = {"version", "exp",  "compiler", "flags", "system",
                         "cpu",     "paths", "runs",    "path"};
  const char* texts[] = {facts.version, facts.exp,   facts.compiler,
                         facts.flags,   facts.system, facts.cpu,
                         facts.paths,   facts.runs,  facts.path};
  g::return_text_fields(plhs, names, texts, sizeof names / sizeof names[0]);
}
