// The tables of Clarvel's settings: the values, names and captions the window and the tools
// offer, and the lines that refuse a value, as users see them.
#include <gtest/gtest.h>

#include "organisation/model/settings.h"

namespace ct::organisation {
namespace {

// A percent name reads as score points, not as a fraction: "5%" gives 4.58 and "1%" gives 2.01.
// The tables are indexed by position, so reordering their entries fails here even if each name
// still reads correctly.
TEST(ClarvelSettings, TheWindowsItemsAndTheToolsNamesStandForTheSameValues) {
  ASSERT_EQ(kShapeNames.size(), 2u);
  EXPECT_EQ(kShapeNames[0].value, Shape::Pyramid);
  EXPECT_EQ(kShapeNames[0].name, "pyramid");
  EXPECT_EQ(kShapeNames[0].Caption(), "Pyramid");
  EXPECT_EQ(kShapeNames[1].value, Shape::Rectangle);
  EXPECT_EQ(kShapeNames[1].Caption(), "Rectangle");
  EXPECT_EQ(kBiasSetting.Read("1%"), 2.01);
  EXPECT_EQ(kBiasSetting.Read("5%"), 4.58);
  EXPECT_EQ(kBiasNames[1].Caption(), "5%");
  EXPECT_EQ(kLeaveChanceSetting.Read("0.15"), kStandardLeaveChance);
}

// The shape is compared with a table of level sizes, because the settings hold head-counts and not
// the Shape enum.
TEST(ClarvelSettings, TheStandardJobIsAPyramidAtFivePercent) {
  const ClarvelSettings standard;
  EXPECT_EQ(standard.shape, PyramidSizes);
  EXPECT_EQ(standard.bias, 4.58);
  EXPECT_EQ(standard.leaveChance, 0.15);
  EXPECT_EQ(standard.maxPeriods, 100'000);
}

// Whole lines are compared, so a change to a limit, to the wording or to the order of the allowed
// names fails here.
TEST(ClarvelSettings, RefusalsSayWhatIsAllowed) {
  EXPECT_EQ(kShapeSetting.Refusal("--shape", "circle"),
            "--shape: 'circle' is not allowed; allowed: pyramid, rectangle, 8 head-counts from "
            "level 1 up, parted by '/', each at least 1 and adding up to 1424, e.g. "
            "500/350/200/150/100/74/40/10");
  EXPECT_EQ(kBiasSetting.Refusal("--bias", "3%"),
            "--bias: '3%' is not allowed; allowed: 1% (2.01 points), 5% (4.58 points), a number "
            "of points from 0 to 1000");
  EXPECT_EQ(kLeaveChanceSetting.Refusal("--turnover", "1"),
            "--turnover: '1' is out of range; allowed: a chance p with 0 < p < 1, e.g. 0.15");
  EXPECT_EQ(kMaxPeriodsSetting.Refusal("--max-periods", "0"),
            "--max-periods: '0' is not allowed; allowed: a whole number from 1 to 100000000");
  // A refused text reads as an empty result. An accepted "0" reads as the value 0.0, so a bias of
  // zero must not be taken for a refusal.
  EXPECT_FALSE(kBiasSetting.Read("-0.01"));
  EXPECT_EQ(kBiasSetting.Read("0"), 0.0);
  // Beyond the widest gap between two scores no promotion changes: the bias stops at 1000.
  EXPECT_EQ(kBiasSetting.Read("1000"), 1000.0);
  EXPECT_FALSE(kBiasSetting.Read("1000.000001"));
  // 1.7e308 still fits in a double, so the upper limit has to refuse it, not an overflow.
  EXPECT_FALSE(kBiasSetting.Read("1.7e308"));
  // Both ends of the leave chance are excluded, while the ends of the bias, 0 and 1000, are
  // allowed.
  EXPECT_FALSE(kLeaveChanceSetting.Read("0"));
  EXPECT_FALSE(kLeaveChanceSetting.Read("1"));
  EXPECT_EQ(kMaxPeriodsSetting.Read("100000000"), 100'000'000);
  EXPECT_FALSE(kMaxPeriodsSetting.Read("100000001"));
}

}  // namespace
}  // namespace ct::organisation
