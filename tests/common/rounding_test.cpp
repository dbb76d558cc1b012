/*
 * Checks rounding to the nearest int, with exact halves going to the even neighbour, over a table
 * of values run one by one through a parameterized test.
 */
#include "common/rounding.h"

#include <gtest/gtest.h>

namespace {

struct RoundingCase {
  double value;
  int expected;
};

class RoundHalfEven : public testing::TestWithParam<RoundingCase> {};

TEST_P(RoundHalfEven, RoundsToNearestWithHalvesToEven) {
  EXPECT_EQ(ct::roundHalfEven(GetParam().value), GetParam().expected) << GetParam().value;
}

// 2.5 goes down to 2 but 3.5 up to 4; 2.4999 and 2.5001 show that only an exact half follows the
// even rule. The halves are exact in binary, so the ties are real.
INSTANTIATE_TEST_SUITE_P(Table, RoundHalfEven,
                         testing::Values(RoundingCase{0.0, 0}, RoundingCase{0.5, 0},
                                         RoundingCase{1.5, 2}, RoundingCase{2.5, 2},
                                         RoundingCase{3.5, 4}, RoundingCase{22.5, 22},
                                         RoundingCase{124.5, 124}, RoundingCase{2.4999, 2},
                                         RoundingCase{2.5001, 3}, RoundingCase{-0.5, 0},
                                         RoundingCase{-1.5, -2}, RoundingCase{-2.5, -2},
                                         RoundingCase{-2.6, -3}, RoundingCase{89.0, 89}));

}  // namespace
