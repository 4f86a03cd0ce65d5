// Runs the kernel tests against the library built with -march=haswell, where
// only -ffp-contract=off keeps GCC from fusing s + t*t. Skips (exit 77)
// on a CPU that cannot run that build.
#include <gtest/gtest.h>

#include <cstdio>

#include "x87_precision.h"

int main(int argc, char** argv) {
  if (!rbf_test::apply_x87_precision_from_environment()) return 2;
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
    std::printf("skipped: this CPU has no AVX2/FMA, so the -march=haswell build cannot run\n");
    return 77;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
