// The C++ suites' main on MinGW-w64: GoogleTest's, after the x87 precision
// the environment asks for (x87_precision.h).
#include <gtest/gtest.h>

#include "x87_precision.h"

int main(int argc, char** argv) {
  if (!rbf_test::apply_x87_precision_from_environment()) return 2;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
