/*
 * Tests staffing where the shape and the bias are chosen by item number: shape 0 is the pyramid, 1
 * the rectangle. Slot ranges and settings are checked first, then the normal deviate and the sort
 * on small hand-made inputs, and last StaffOrganization, which fills a whole Organisation. Sizes
 * must be in force before a range is asked for or a level is sorted, so each test selects a shape,
 * reads settings or writes LevelSize itself beforehand.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "organisation/staffing.h"
#include "tests/support/scripted_source.h"

namespace {

using namespace ct::organisation;

// One expected range: the shape's item number, the level, and its first and last slot, both
// included.
struct SlotRangeCase {
  int shape;
  int level;
  int first;
  int last;
};

class LevelSlotsTest : public testing::TestWithParam<SlotRangeCase> {};

TEST_P(LevelSlotsTest, RangeFollowsTheSizesFromTheTopDown) {
  Organisation org;
  SelectShape(org, GetParam().shape);
  const SlotRange range = LevelSlots(org, GetParam().level);
  EXPECT_EQ(range.first, GetParam().first);
  EXPECT_EQ(range.last, GetParam().last);
}

// The first eight rows follow the pyramid and the last eight the rectangle, whose levels are all
// 178 wide: level 7 runs from 178 + 1 = 179 to 2 x 178 = 356.
INSTANTIATE_TEST_SUITE_P(
    BothShapes, LevelSlotsTest,
    testing::Values(SlotRangeCase{0, 8, 1, 10}, SlotRangeCase{0, 7, 11, 50},
                    SlotRangeCase{0, 6, 51, 124}, SlotRangeCase{0, 5, 125, 224},
                    SlotRangeCase{0, 4, 225, 374}, SlotRangeCase{0, 3, 375, 574},
                    SlotRangeCase{0, 2, 575, 924}, SlotRangeCase{0, 1, 925, 1424},
                    SlotRangeCase{1, 8, 1, 178}, SlotRangeCase{1, 7, 179, 356},
                    SlotRangeCase{1, 6, 357, 534}, SlotRangeCase{1, 5, 535, 712},
                    SlotRangeCase{1, 4, 713, 890}, SlotRangeCase{1, 3, 891, 1068},
                    SlotRangeCase{1, 2, 1069, 1246}, SlotRangeCase{1, 1, 1247, 1424}));

TEST(ReadSettings, TakesSizesAndBiasFromTheItems) {
  Organisation org;
  // The first number picks the sizes and the second the bias: bias item 0 gives 2.01 and item 1
  // gives 4.58.
  ReadSettings(org, 0, 0);
  EXPECT_EQ(org.LevelSize[6], 74);
  EXPECT_EQ(org.Bias, 2.01);
  ReadSettings(org, 1, 1);
  EXPECT_EQ(org.LevelSize[6], 178);
  EXPECT_EQ(org.Bias, 4.58);
  // Levels count from 1, so the sum skips entry 0. A row that missed kSlots would leave slots
  // without a level or run past the last one.
  for (const auto& row : kLevelSizeTable) {
    int sum = 0;
    for (int level = 1; level <= kLevels; ++level)
      sum += row[level];
    EXPECT_EQ(sum, kSlots);
  }
}

TEST(Normal, RejectsPairsOutsideTheDiscAndAtTheCentre) {
  // (0, 0) gives s = 2, (0.5, 0.5) gives s = 0: both drawn again. (0.5, 0) gives s = 1,
  // accepted, and f = 0, so the mean comes back exactly.
  ct::testing::ScriptedSource source({0.0, 0.0, 0.5, 0.5, 0.5, 0.0});
  EXPECT_EQ(normal(source, 50.0, 10.0), 50.0);
  // Three pairs of two uniforms make 6, which shows that a rejected pair is replaced whole and not
  // by one new number.
  EXPECT_EQ(source.uniformsDrawn(), 6u);
}

TEST(Normal, UsesTheDeviateFromTheFirstUniform) {
  ct::testing::ScriptedSource source({0.75, 0.5});  // x = 0.5, y = 0, s = 0.25
  const double expected = 0.5 * std::sqrt(-2.0 * std::log(0.25) / 0.25) * 10.0 + 50.0;
  // Here s = 0.25 lies inside the disc, so the first pair is accepted and the deviate, about
  // 1.665, is scaled by 10 and added to 50.
  EXPECT_DOUBLE_EQ(normal(source, 50.0, 10.0), expected);
  EXPECT_EQ(source.uniformsDrawn(), 2u);
}

TEST(Normal, StandardDeviationOneReturnsMeanForUnitCircle) {
  ct::testing::ScriptedSource source({0.0, 0.5});  // x = -1, y = 0: s = 1 exactly
  // The logarithm of 1 is 0, so the factor vanishes and x = -1 moves the result by nothing; hence
  // the exact comparison.
  EXPECT_EQ(normal(source, 7.0, 1.0), 7.0);
}

TEST(Reordering, KeepsVacanciesInPlaceAndSortsTheRest) {
  Organisation org;
  // The sizes still add up to 1424, and levels 2 to 7 are empty, so only the three slots under
  // test belong to level 8.
  org.LevelSize = {0, 1421, 0, 0, 0, 0, 0, 0, 3};  // level 8 is slots 1..3
  // The braces fill the fields by position: number, occupied, female, score, level. Slot 2 is the
  // vacancy.
  org.Staff[1] = {1, true, false, 40.0, 8};
  org.Staff[2] = {0, false, false, 0.0, 0};
  org.Staff[3] = {3, true, true, 60.0, 8};
  reordering(org, 8);
  EXPECT_EQ(org.Staff[1].EmployeeNo, 3);
  EXPECT_EQ(org.Staff[1].Score, 60.0);
  EXPECT_FALSE(org.Staff[2].Occupied);
  EXPECT_EQ(org.Staff[3].EmployeeNo, 1);
  EXPECT_TRUE(org.Staff[3].Occupied);
}

TEST(Reordering, TouchesOnlyItsOwnLevel) {
  Organisation org;
  SelectShape(org, 0);
  for (int slot = 1; slot <= kSlots; ++slot)
    org.Staff[slot] = {slot, true, false, double(slot), 1};
  // Slots 10 and 51 are the neighbours just outside the range, where a bound wrong by one would
  // show.
  reordering(org, 7);  // slots 11..50 reversed, the rest unchanged
  EXPECT_EQ(org.Staff[10].EmployeeNo, 10);
  EXPECT_EQ(org.Staff[11].EmployeeNo, 50);
  EXPECT_EQ(org.Staff[50].EmployeeNo, 11);
  EXPECT_EQ(org.Staff[51].EmployeeNo, 51);
}

class StaffOrganizationTest : public testing::TestWithParam<int> {};

TEST_P(StaffOrganizationTest, StaffsEverySlotOnceAlternatingWithEachLevelSorted) {
  Organisation org;
  ct::RandomSource source(99);
  ReadSettings(org, GetParam(), 1);
  StaffOrganization(org, source);
  EXPECT_EQ(org.HireCount, kSlots);
  // One counter for each employee number from 1 to kSlots; entry 0 is unused, so the closing check
  // starts at the second element.
  std::vector<int> seen(kSlots + 1, 0);
  for (int level = 1; level <= kLevels; ++level) {
    const SlotRange range = LevelSlots(org, level);
    int women = 0;
    for (int slot = range.first; slot <= range.last; ++slot) {
      const TEmployee& e = org.Staff[slot];
      ASSERT_TRUE(e.Occupied);
      ASSERT_EQ(e.Level, level);
      ASSERT_GE(e.EmployeeNo, range.first) << "number staffed on another level";
      ASSERT_LE(e.EmployeeNo, range.last);
      ++seen[e.EmployeeNo];
      // The k-th person staffed on a level got number first + k - 1; even k are women.
      const int k = e.EmployeeNo - range.first + 1;
      EXPECT_EQ(e.Female, k % 2 == 0) << "employee " << e.EmployeeNo;
      women += e.Female;
      // The order holds within a level only, so a level's first slot is not compared with the last
      // slot of the level above.
      if (slot > range.first) {
        EXPECT_GE(org.Staff[slot - 1].Score, e.Score);
      }
    }
    // Each level starts with a man and alternates, which gives half the size rounded down; the
    // sizes in use are even, so the halves are equal.
    EXPECT_EQ(women, org.LevelSize[level] / 2) << "level " << level;
  }
  EXPECT_TRUE(std::all_of(seen.begin() + 1, seen.end(), [](int n) { return n == 1; }));
}

INSTANTIATE_TEST_SUITE_P(BothShapes, StaffOrganizationTest, testing::Values(0, 1));

TEST(StaffOrganization, BonusGoesToMenOnly) {
  Organisation withBonus, without;
  // Equal seeds give both runs the same draws, which leaves the bias as the one difference between
  // them.
  ct::RandomSource a(5), b(5);
  ReadSettings(withBonus, 0, 1);
  ReadSettings(without, 0, 1);
  without.Bias = 0.0;
  StaffOrganization(withBonus, a);
  StaffOrganization(without, b);
  // Same draws, so each employee's score differs by exactly the bonus, or not at all.
  std::vector<double> bonusScore(kSlots + 1), plainScore(kSlots + 1);
  std::vector<bool> female(kSlots + 1);
  for (int slot = 1; slot <= kSlots; ++slot) {
    bonusScore[withBonus.Staff[slot].EmployeeNo] = withBonus.Staff[slot].Score;
    plainScore[without.Staff[slot].EmployeeNo] = without.Staff[slot].Score;
    female[withBonus.Staff[slot].EmployeeNo] = withBonus.Staff[slot].Female;
  }
  for (int no = 1; no <= kSlots; ++no) {
    // Adding 4.58 to a score and subtracting the plain score again can round in the last digits,
    // so the comparison allows 1e-12.
    EXPECT_NEAR(bonusScore[no] - plainScore[no], female[no] ? 0.0 : 4.58, 1e-12) << no;
  }
}

TEST(StaffOrganization, PyramidEdgeLevels) {
  Organisation org;
  ct::RandomSource source(1);
  ReadSettings(org, 0, 0);
  StaffOrganization(org, source);
  int topWomen = 0, level6Women = 0;
  for (int slot = 1; slot <= 10; ++slot)
    topWomen += org.Staff[slot].Female;
  for (int slot = 51; slot <= 124; ++slot)
    level6Women += org.Staff[slot].Female;
  EXPECT_EQ(topWomen, 5);
  EXPECT_EQ(level6Women, 37);
  // Slot 925 opens level 1 and slot 924 closes level 2, so the two lines pin the border between
  // them from both sides.
  EXPECT_EQ(org.Staff[925].Level, 1);
  EXPECT_EQ(org.Staff[924].Level, 2);
}

}  // namespace
