/*
 * Checks the staffing model from its slot layout up to a fully staffed organisation, for a pyramid
 * and a rectangle with the same total of slots. Settings go in first, because LevelSlots,
 * reordering and StaffOrganization work from the sizes held in the Organisation. The normal
 * deviate is tested apart, on scripted uniforms that fix in advance which pairs are accepted. The
 * full staffing runs use seeded sources and assert rules that do not hang on the particular scores
 * drawn.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "organisation/model/staffing.h"
#include "tests/support/scripted_source.h"

namespace {

using namespace ct::organisation;

constexpr Shape P = Shape::Pyramid;
constexpr Shape R = Shape::Rectangle;

// Both ends are included, so a level holds last - first + 1 slots: level 6 of the pyramid has 124
// - 51 + 1 = 74.
struct SlotRangeCase {
  Shape shape;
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

// Level 8 starts at slot 1 and each lower level starts one past the end of the level above it, so
// changing one size moves that level's last slot and every range below it.
INSTANTIATE_TEST_SUITE_P(
    BothShapes, LevelSlotsTest,
    testing::Values(SlotRangeCase{P, 8, 1, 10}, SlotRangeCase{P, 7, 11, 50},
                    SlotRangeCase{P, 6, 51, 124}, SlotRangeCase{P, 5, 125, 224},
                    SlotRangeCase{P, 4, 225, 374}, SlotRangeCase{P, 3, 375, 574},
                    SlotRangeCase{P, 2, 575, 924}, SlotRangeCase{P, 1, 925, 1424},
                    SlotRangeCase{R, 8, 1, 178}, SlotRangeCase{R, 7, 179, 356},
                    SlotRangeCase{R, 6, 357, 534}, SlotRangeCase{R, 5, 535, 712},
                    SlotRangeCase{R, 4, 713, 890}, SlotRangeCase{R, 3, 891, 1068},
                    SlotRangeCase{R, 2, 1069, 1246}, SlotRangeCase{R, 1, 1247, 1424}));

TEST(ReadSettings, PutsTheShapesSizesTheBiasAndTheLeaveChanceInForce) {
  Organisation org;
  ReadSettings(org, {LevelSizesOf(P), kOnePercentBias, 0.3});
  EXPECT_EQ(org.LevelSize[6], 74);
  EXPECT_EQ(org.Bias, 2.01);
  EXPECT_EQ(org.LeaveChance, 0.3);
  // The same Organisation is used again, so the new values have to replace those of the first
  // call.
  ReadSettings(org, {LevelSizesOf(R), kFivePercentBias, kStandardLeaveChance});
  EXPECT_EQ(org.LevelSize[6], 178);
  EXPECT_EQ(org.Bias, 4.58);
  EXPECT_EQ(org.LeaveChance, 0.15);
  // Entry 0 of a row is no level and stays out of the sum. The others must add up to kSlots for
  // the ranges to cover the staff exactly: 10 + 40 + 74 + 100 + 150 + 200 + 350 + 500 = 1424, and
  // 8 x 178 = 1424.
  for (const auto& row : {PyramidSizes, RectangleSizes}) {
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
  EXPECT_EQ(source.uniformsDrawn(), 6u);
}

TEST(Normal, UsesTheDeviateFromTheFirstUniform) {
  ct::testing::ScriptedSource source({0.75, 0.5});  // x = 0.5, y = 0, s = 0.25
  // The root is about 3.3302, so the result is about 0.5 x 3.3302 x 10 + 50 = 66.65. As y = 0, a
  // deviate taken from the second uniform would give just the mean, 50.
  const double expected = 0.5 * std::sqrt(-2.0 * std::log(0.25) / 0.25) * 10.0 + 50.0;
  EXPECT_DOUBLE_EQ(normal(source, 50.0, 10.0), expected);
  EXPECT_EQ(source.uniformsDrawn(), 2u);
}

TEST(Normal, StandardDeviationOneReturnsMeanForUnitCircle) {
  ct::testing::ScriptedSource source({0.0, 0.5});  // x = -1, y = 0: s = 1 exactly
  EXPECT_EQ(normal(source, 7.0, 1.0), 7.0);
}

TEST(Reordering, KeepsVacanciesInPlaceAndSortsTheRest) {
  Organisation org;
  org.LevelSize = {0, 1421, 0, 0, 0, 0, 0, 0, 3};  // level 8 is slots 1..3
  org.Staff[1] = {.Score = 40.0, .EmployeeNo = 1, .Occupied = true, .Level = 8};
  org.Staff[2] = {};
  org.Staff[3] = {.Score = 60.0, .EmployeeNo = 3, .Occupied = true, .Female = true, .Level = 8};
  // Scores 40, vacant, 60 must become 60, vacant, 40: the sort passes over slot 2 instead of
  // closing the gap.
  reordering(org, 8);
  EXPECT_EQ(org.Staff[1].EmployeeNo, 3);
  EXPECT_EQ(org.Staff[1].Score, 60.0);
  EXPECT_FALSE(org.Staff[2].Occupied);
  EXPECT_EQ(org.Staff[3].EmployeeNo, 1);
  EXPECT_TRUE(org.Staff[3].Occupied);
}

TEST(Reordering, TouchesOnlyItsOwnLevel) {
  Organisation org;
  SelectShape(org, P);
  // Scores rise with the slot, so sorting highest first shows as a full reversal. Level is 1
  // everywhere, even in slots 11 to 50, so the people to sort must be found by slot range and not
  // by their Level field.
  for (int slot = 1; slot <= kSlots; ++slot)
    org.Staff[slot] = {.Score = double(slot), .EmployeeNo = slot, .Occupied = true, .Level = 1};
  reordering(org, 7);  // slots 11..50 reversed, the rest unchanged
  EXPECT_EQ(org.Staff[10].EmployeeNo, 10);
  EXPECT_EQ(org.Staff[11].EmployeeNo, 50);
  EXPECT_EQ(org.Staff[50].EmployeeNo, 11);
  EXPECT_EQ(org.Staff[51].EmployeeNo, 51);
}

class StaffOrganizationTest : public testing::TestWithParam<Shape> {};

TEST_P(StaffOrganizationTest, StaffsEverySlotOnceAlternatingWithEachLevelSorted) {
  Organisation org;
  ct::RandomSource source(99);
  ReadSettings(org, {LevelSizesOf(GetParam()), kFivePercentBias, kStandardLeaveChance});
  StaffOrganization(org, source);
  EXPECT_EQ(org.HireCount, kSlots);
  std::vector<int> seen(kSlots + 1, 0);
  for (int level = 1; level <= kLevels; ++level) {
    const SlotRange range = LevelSlots(org, level);
    int women = 0;
    for (int slot = range.first; slot <= range.last; ++slot) {
      const TEmployee& e = org.Staff[slot];
      ASSERT_TRUE(e.Occupied);
      ASSERT_EQ(e.Level, level);
      // The bounds are fatal checks because the number indexes seen just below; a number off the
      // level ends the test first.
      ASSERT_GE(e.EmployeeNo, range.first) << "number staffed on another level";
      ASSERT_LE(e.EmployeeNo, range.last);
      ++seen[e.EmployeeNo];
      // The k-th person staffed on a level got number first + k - 1; even k are women.
      const int k = e.EmployeeNo - range.first + 1;
      // Sorting moves people between slots, so the sex is worked out from the employee number. On
      // pyramid level 7, number 12 gives k = 12 - 11 + 1 = 2, a woman.
      EXPECT_EQ(e.Female, k % 2 == 0) << "employee " << e.EmployeeNo;
      women += e.Female;
      if (slot > range.first) {
        EXPECT_GE(org.Staff[slot - 1].Score, e.Score);
      }
    }
    EXPECT_EQ(women, org.LevelSize[level] / 2) << "level " << level;
  }
  EXPECT_TRUE(std::all_of(seen.begin() + 1, seen.end(), [](int n) { return n == 1; }));
}

INSTANTIATE_TEST_SUITE_P(BothShapes, StaffOrganizationTest, testing::Values(P, R));

TEST(StaffOrganization, BonusGoesToMenOnly) {
  Organisation withBonus, without;
  ct::RandomSource a(5), b(5);
  ReadSettings(withBonus, {LevelSizesOf(P), kFivePercentBias, kStandardLeaveChance});
  ReadSettings(without, {LevelSizesOf(P), kFivePercentBias, kStandardLeaveChance});
  // This has to follow ReadSettings, which would set the bias again.
  without.Bias = 0.0;
  StaffOrganization(withBonus, a);
  StaffOrganization(without, b);
  // Same draws, so each employee's score differs by exactly the bonus, or not at all.
  std::vector<double> bonusScore(kSlots + 1), plainScore(kSlots + 1);
  std::vector<bool> female(kSlots + 1);
  for (int slot = 1; slot <= kSlots; ++slot) {
    // The bonus can change the ranking within a level, so one person may sit in different slots in
    // the two runs. Filing by employee number pairs the right scores.
    bonusScore[withBonus.Staff[slot].EmployeeNo] = withBonus.Staff[slot].Score;
    plainScore[without.Staff[slot].EmployeeNo] = without.Staff[slot].Score;
    female[withBonus.Staff[slot].EmployeeNo] = withBonus.Staff[slot].Female;
  }
  for (int no = 1; no <= kSlots; ++no) {
    EXPECT_NEAR(bonusScore[no] - plainScore[no], female[no] ? 0.0 : 4.58, 1e-12) << no;
  }
}

TEST(StaffOrganization, PyramidEdgeLevels) {
  Organisation org;
  ct::RandomSource source(1);
  ReadSettings(org, {LevelSizesOf(P), kOnePercentBias, kStandardLeaveChance});
  StaffOrganization(org, source);
  int topWomen = 0, level6Women = 0;
  for (int slot = 1; slot <= 10; ++slot)
    topWomen += org.Staff[slot].Female;
  for (int slot = 51; slot <= 124; ++slot)
    level6Women += org.Staff[slot].Female;
  // Alternation fixes the counts whatever the seed: 10 slots hold 5 women and 74 hold 37.
  EXPECT_EQ(topWomen, 5);
  EXPECT_EQ(level6Women, 37);
  EXPECT_EQ(org.Staff[925].Level, 1);
  EXPECT_EQ(org.Staff[924].Level, 2);
}

}  // namespace
