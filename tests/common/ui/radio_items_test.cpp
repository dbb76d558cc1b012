// Where a radio group's items stand, for both front ends: below the caption (whose height
// each front end gives), 8 px in, the rest of the box shared by rows and columns, each item
// 2 px narrower than its column. The numbers are worked by hand from the windows' 120 x 50
// groups.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui/radio_items.h"

namespace {

using ct::RadioItemGrid;
using ct::RadioItemRect;
using ct::Rect;

struct GridCase {
  const char* name;
  RadioItemGrid grid;
  std::vector<Rect> places;
};

class RadioItems : public ::testing::TestWithParam<GridCase> {};

TEST_P(RadioItems, ShareTheBoxBelowTheCaption) {
  const GridCase& c = GetParam();
  for (int i = 0; i < c.grid.itemCount; ++i) {
    const Rect place = RadioItemRect(c.grid, i);
    const Rect& want = c.places.at(static_cast<std::size_t>(i));
    EXPECT_EQ(place, want) << "item " << i << " at " << place.left << ", " << place.top << " "
                           << place.width << " x " << place.height;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, RadioItems,
    ::testing::Values(
        // A 14 px caption: (50 - 14 - 2) / 2 = 17 px rows, one column 112 wide.
        GridCase{"TwoInAColumn", {120, 50, 1, 2, 14}, {{8, 14, 110, 17}, {8, 31, 110, 17}}},
        // Two columns of (120 - 8) / 2 = 56, one row of all 34 px.
        GridCase{"TwoSideBySide", {120, 50, 2, 2, 14}, {{8, 14, 54, 34}, {64, 14, 54, 34}}},
        // Three rows of 34 / 3 = 11 px; the 1 px left over stays below the last.
        GridCase{"ThreeInAColumn",
                 {120, 50, 1, 3, 14},
                 {{8, 14, 110, 11}, {8, 25, 110, 11}, {8, 36, 110, 11}}},
        // Four in two columns: the first column filled top to bottom before the second.
        GridCase{"FourInTwoColumns",
                 {120, 50, 2, 4, 15},
                 {{8, 15, 54, 16}, {8, 31, 54, 16}, {64, 15, 54, 16}, {64, 31, 54, 16}}},
        // Three in two columns: two rows, the second column holds the third alone.
        GridCase{"ThreeInTwoColumns",
                 {120, 50, 2, 3, 15},
                 {{8, 15, 54, 16}, {8, 31, 54, 16}, {64, 15, 54, 16}}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

}  // namespace
