// What this build of the kernel is and what it does on the CPU it runs on,
// as text a bug report can quote: the version, the exp, the compiler and what
// it says of its flags, the system, the CPU features the dispatch is told of,
// the compiled lane paths, and the one a call of d coordinates takes here.
// Made afresh on each call from what the compiler fixed and what the system
// answers now; nothing is kept, nothing is allocated.
#ifndef RBF_BUILD_FACTS_H
#define RBF_BUILD_FACTS_H

#include <cstdint>

namespace rbf {

struct BuildFacts {
  const char* version;  // RBF_VERSION
  const char* exp;      // "platform" or "correctly_rounded", as CMake's RBF_EXP names it
  char compiler[96];    // "GCC 12.2.0", "clang 14.0.6", ...
  char flags[160];      // what the compiler's predefined macros say of its flags
  char system[96];      // the target system and processor, and the C library running
  char cpu[96];         // the features the dispatch is told of, by target name, or "none"
  char paths[96];       // every compiled path, in the dispatch's order of preference
  char runs[96];        // those this CPU runs, in the same order
  char path[96];        // the path taken for d coordinates, or with d < 0 for each range of d
};

// The facts, with `path` for calls of d coordinates large enough to ask the
// CPU (smaller calls take the first path every CPU runs, with the same
// bits); with d < 0, `path` names the path of every range of coordinates.
BuildFacts build_facts(int32_t d);

}  // namespace rbf

#endif
