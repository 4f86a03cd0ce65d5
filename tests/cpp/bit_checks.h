// Bit-for-bit checks for the GoogleTest suites. NaN matches NaN (bits()
// folds every NaN into one), so a comparison proves something only where
// its reference is a number: where numbers are meant, EXPECT_SAME_NUMBER
// says so; on random data with specials mixed in, a NumberTally counts the
// references and EXPECT_MOSTLY_NUMBERS requires that most were numbers.
#ifndef RBF_TEST_BIT_CHECKS_H
#define RBF_TEST_BIT_CHECKS_H

#include <gtest/gtest.h>

#include <cmath>
#include <ios>

#include "reference.h"

#define EXPECT_SAME_BITS(expected, actual) EXPECT_EQ(bits(expected), bits(actual))

// The reference must be a finite number, and the result its bits.
inline testing::AssertionResult SameNumber(const char* expected_text, const char* actual_text,
                                           double expected, double actual) {
  if (!std::isfinite(expected)) {
    return testing::AssertionFailure()
           << expected_text << " is " << expected << ", where a finite number is meant";
  }
  if (bits(expected) == bits(actual)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual_text << " is " << std::hexfloat << actual
                                     << ", expected " << expected_text << " = " << expected;
}

#define EXPECT_SAME_NUMBER(expected, actual) EXPECT_PRED_FORMAT2(SameNumber, expected, actual)

#define EXPECT_MOSTLY_NUMBERS(tally)                                                 \
  EXPECT_GT(2 * (tally).numbers(), (tally).compared())                               \
      << (tally).numbers() << " of " << (tally).compared() << " references are numbers"

#endif
