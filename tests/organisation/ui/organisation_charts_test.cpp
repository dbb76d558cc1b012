// The three Clarvel charts on their canvases: organisation bars, male-female shares, mean
// score markers and the empty chart's axes, checked pixel by pixel against the widths and
// positions that the chart rules give (bar x = 125 -+ b, share bars from 25 and to 225,
// marker x = 2 x mean + 25).
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "common/ui/canvas.h"
#include "common/ui/colours.h"
#include "common/ui/image.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"
#include "organisation/ui/organisation_charts.h"
#include "tests/organisation/ui/chart_pixels.h"
#include "tests/support/block_text_rasterizer.h"

namespace {

using namespace ct::organisation;
using namespace ct::organisation::testing;
using ct::Canvas;

// The charts on their three canvases, the size of the boxes; the organisation holds the
// measures a period would leave.
class OrganisationChartsTest : public ::testing::Test {
 protected:
  OrganisationChartsTest() { SelectShape(org, Shape::Pyramid); }

  // Measures of a period with the given mean score on every level.
  void PeriodWithMeans(int periodNo, double mean) {
    org.PeriodNo = periodNo;
    for (int level = 1; level <= kLevels; ++level)
      org.MeanScore[level] = mean;
  }

  ct::testing::BlockTextRasterizer text;
  OrganisationCharts charts{&text};
  Canvas& orgMap = charts.OrgMap();
  Canvas& mfMap = charts.MFMap();
  Canvas& scoreMap = charts.ScoreMap();
  Organisation org;
};

// Bars of the shape chart: half = size / 2, b = half / 2.5 rounded, x = 125 -+ b.
struct OrgBarCase {
  const char* name;
  Shape shape;
  int level;
  int x1;
  int x2;
};

void PrintTo(const OrgBarCase& bar, std::ostream* out) {
  *out << bar.name;
}

class OrgMapBars : public OrganisationChartsTest,
                   public ::testing::WithParamInterface<OrgBarCase> {};

TEST_P(OrgMapBars, BarSpansItsColumnsInTealWithNavyOutline) {
  const OrgBarCase& bar = GetParam();
  charts.DrawOrgMap(bar.shape);
  EXPECT_TRUE(BarAt(orgMap, bar.level, bar.x1, bar.x2, ct::clTeal));
  EXPECT_TRUE(RowIs(orgMap, RowMiddle(bar.level), bar.x1 - 1, bar.x1 - 1, ct::clWindow));
  EXPECT_TRUE(RowIs(orgMap, RowMiddle(bar.level), bar.x2, bar.x2, ct::clWindow));
  // Top and bottom rows of the bar are its outline.
  EXPECT_TRUE(RowIs(orgMap, 190 - 20 * bar.level, bar.x1, bar.x2 - 1, ct::clNavy));
  EXPECT_TRUE(RowIs(orgMap, 209 - 20 * bar.level, bar.x1, bar.x2 - 1, ct::clNavy));
}

INSTANTIATE_TEST_SUITE_P(
    BothShapes, OrgMapBars,
    ::testing::Values(OrgBarCase{"Pyramid_level1_500", Shape::Pyramid, 1, 25, 225},
                      OrgBarCase{"Pyramid_level2_350", Shape::Pyramid, 2, 55, 195},
                      OrgBarCase{"Pyramid_level3_200", Shape::Pyramid, 3, 85, 165},
                      OrgBarCase{"Pyramid_level4_150", Shape::Pyramid, 4, 95, 155},
                      OrgBarCase{"Pyramid_level5_100", Shape::Pyramid, 5, 105, 145},
                      OrgBarCase{"Pyramid_level6_74", Shape::Pyramid, 6, 110, 140},
                      OrgBarCase{"Pyramid_level7_40", Shape::Pyramid, 7, 117, 133},
                      OrgBarCase{"Pyramid_level8_10", Shape::Pyramid, 8, 123, 127},
                      OrgBarCase{"Rectangle_level1_178", Shape::Rectangle, 1, 89, 161},
                      OrgBarCase{"Rectangle_level2_178", Shape::Rectangle, 2, 89, 161},
                      OrgBarCase{"Rectangle_level3_178", Shape::Rectangle, 3, 89, 161},
                      OrgBarCase{"Rectangle_level4_178", Shape::Rectangle, 4, 89, 161},
                      OrgBarCase{"Rectangle_level5_178", Shape::Rectangle, 5, 89, 161},
                      OrgBarCase{"Rectangle_level6_178", Shape::Rectangle, 6, 89, 161},
                      OrgBarCase{"Rectangle_level7_178", Shape::Rectangle, 7, 89, 161},
                      OrgBarCase{"Rectangle_level8_178", Shape::Rectangle, 8, 89, 161}),
    [](const ::testing::TestParamInfo<OrgBarCase>& info) { return std::string(info.param.name); });

TEST_F(OrganisationChartsTest, PyramidTopBarIsFourPixelsWide) {
  charts.DrawOrgMap(Shape::Pyramid);
  const int y = RowMiddle(8);
  EXPECT_EQ(ColourAt(orgMap, 122, y), "window");
  EXPECT_EQ(ColourAt(orgMap, 123, y), "navy");
  EXPECT_EQ(ColourAt(orgMap, 124, y), "teal");
  EXPECT_EQ(ColourAt(orgMap, 125, y), "teal");
  EXPECT_EQ(ColourAt(orgMap, 126, y), "navy");
  EXPECT_EQ(ColourAt(orgMap, 127, y), "window");
}

TEST_F(OrganisationChartsTest, ShapeChartFollowsTheShapeTableNotTheSizesInForce) {
  SelectShape(org, Shape::Rectangle);  // rectangle sizes in force, pyramid asked for
  charts.DrawOrgMap(Shape::Pyramid);
  EXPECT_TRUE(BarAt(orgMap, 1, 25, 225, ct::clTeal));
  EXPECT_TRUE(BarAt(orgMap, 8, 123, 127, ct::clTeal));
}

// Every full chart starts by clearing its box: whatever was there before is gone, and of
// the clearing rectangle's outline only the top row and the left column fall in the box,
// navy for the shape and share charts, which set their pen first, and in the pen in
// force for the mean score chart.
TEST_F(OrganisationChartsTest, ClearingLeavesTheOutlineOnTopRowAndLeftColumnOnly) {
  struct Chart {
    const char* name;
    Canvas& canvas;
    void (*draw)(OrganisationCharts&, const Organisation&);
    ct::Rgb outline;
  };
  const Chart all[] = {
      {"OrgMap", orgMap,
       [](OrganisationCharts& c, const Organisation&) { c.DrawOrgMap(Shape::Rectangle); },
       ct::clNavy},
      {"MFMap", mfMap, [](OrganisationCharts& c, const Organisation& o) { c.DrawMFMap(true, o); },
       ct::clNavy},
      {"ScoreMap", scoreMap, [](OrganisationCharts& c, const Organisation&) { c.ClearScoreMap(); },
       ct::clRed}};
  for (const Chart& chart : all) {
    SCOPED_TRACE(chart.name);
    // Earlier drawing all over the box, leaving the pen red.
    chart.canvas.setPenColor(ct::clRed);
    chart.canvas.setBrushColor(ct::clYellow);
    chart.canvas.rectangle(-5, -5, 300, 300);
    chart.draw(charts, org);
    EXPECT_TRUE(RowIs(chart.canvas, 0, 0, kChartWidth - 1, chart.outline));
    EXPECT_TRUE(ColumnIs(chart.canvas, 0, 0, kChartHeight - 1, chart.outline));
    EXPECT_TRUE(RowIs(chart.canvas, 1, 1, kChartWidth - 1, ct::clWindow));
    EXPECT_TRUE(RowIs(chart.canvas, kChartHeight - 1, 1, kChartWidth - 1, ct::clWindow));
    EXPECT_TRUE(ColumnIs(chart.canvas, 1, 1, kChartHeight - 1, ct::clWindow));
    EXPECT_TRUE(ColumnIs(chart.canvas, kChartWidth - 1, 1, kChartHeight - 1, ct::clWindow));
  }
}

// The mean score chart clears with the pen the box has at that moment: black on a box that
// has never been drawn on, navy once the chart has drawn.
TEST_F(OrganisationChartsTest, ScoreMapClearingOutlineTakesThePenInForce) {
  charts.ClearScoreMap();
  EXPECT_EQ(ColourAt(scoreMap, 0, 0), "black");
  EXPECT_EQ(ColourAt(scoreMap, 100, 0), "black");
  EXPECT_EQ(ColourAt(scoreMap, 0, 150), "black");
  charts.ClearScoreMap();
  EXPECT_EQ(ColourAt(scoreMap, 100, 0), "navy");
  EXPECT_EQ(ColourAt(scoreMap, 0, 150), "navy");
}

TEST_F(OrganisationChartsTest, ClearScoreMapDrawsAxesTicksAndThreeLabels) {
  PeriodWithMeans(1, 60.0);
  charts.PlotMeanScores(org);  // markers of an earlier job, emptied below
  charts.ClearScoreMap();
  // Vertical axis from (25, 20) down to, not including, (25, 180).
  EXPECT_EQ(ColourAt(scoreMap, 25, 19), "window");
  EXPECT_TRUE(ColumnIs(scoreMap, 25, 20, 179, ct::clNavy));
  EXPECT_TRUE(ColumnIs(scoreMap, 24, 20, 179, ct::clWindow));
  EXPECT_TRUE(ColumnIs(scoreMap, 26, 20, 179, ct::clWindow));
  // Horizontal axis 25..224 at y 180; the last tick puts x 225 in too.
  EXPECT_TRUE(RowIs(scoreMap, 180, 25, 225, ct::clNavy));
  EXPECT_EQ(ColourAt(scoreMap, 226, 180), "window");
  EXPECT_EQ(ColourAt(scoreMap, 24, 180), "window");
  // Eleven ticks, every 20 pixels (10 points), three pixels long below the axis.
  for (int k = 0; k <= 10; ++k) {
    const int x = 25 + 20 * k;
    SCOPED_TRACE(::testing::Message() << "tick " << k);
    EXPECT_TRUE(ColumnIs(scoreMap, x, 181, 182, ct::clNavy));
    EXPECT_EQ(ColourAt(scoreMap, x, 183), "window");
    EXPECT_TRUE(RowIs(scoreMap, 181, x + 1, x + 19 > 226 ? 226 : x + 19, ct::clWindow));
  }
  // Labels "0", "50" and "100" under ticks 0, 5 and 10, nothing under the others.
  auto inkIn = [this](int left, int right) {
    int ink = 0;
    for (int y = 184; y < kChartHeight; ++y)
      for (int x = left; x <= right; ++x)
        ink += scoreMap.pixel(x, y) != ct::clWindow ? 1 : 0;
    return ink;
  };
  EXPECT_GT(inkIn(22, 40), 0) << "label 0";
  EXPECT_GT(inkIn(122, 140), 0) << "label 50";
  EXPECT_GT(inkIn(222, 245), 0) << "label 100";
  EXPECT_EQ(inkIn(45, 115), 0) << "no label under ticks 1..4";
  EXPECT_EQ(inkIn(145, 215), 0) << "no label under ticks 6..9";
  // The earlier markers are gone: nothing fuchsia in the box.
  for (int level = 1; level <= kLevels; ++level)
    EXPECT_TRUE(RowIs(scoreMap, MarkerY(level), 30, 240, ct::clWindow)) << "level " << level;
}

// Shares of one level: women = FemaleCount / LevelSize, blue 25 .. 25 + m, red
// 225 - w .. 225, m and w being 200 x the share rounded.
struct ShareCase {
  const char* name;
  int level;
  int femaleCount;  // of the pyramid's LevelSize
  int blueEnd;      // 25 + m
  int redStart;     // 225 - w
};

TEST_F(OrganisationChartsTest, ShareBarsFollowTheWomenOnEachLevel) {
  const ShareCase cases[] = {
      {"all men, 500", 1, 0, 225, 225},     // red has no width
      {"all women, 350", 2, 350, 25, 25},   // blue has no width
      {"half, 200", 3, 100, 125, 125},      //
      {"one in 150", 4, 1, 224, 224},       // w = 1.33 -> 1
      {"a quarter, 100", 5, 25, 175, 175},  //
      {"half, 74", 6, 37, 125, 125},        //
      {"one in 40", 7, 1, 220, 220},        // w = 5
      {"three in 10", 8, 3, 165, 165},      // w = 60
  };
  charts.DrawMFMap(true, org);  // equal halves first; the shares are drawn over them
  for (const ShareCase& share : cases)
    org.FemaleCount[share.level] = share.femaleCount;
  charts.DrawMFMap(false, org);
  for (const ShareCase& share : cases) {
    SCOPED_TRACE(share.name);
    const int y = RowMiddle(share.level);
    if (share.blueEnd > 25) {
      EXPECT_TRUE(BarAt(mfMap, share.level, 25, share.blueEnd, ct::clBlue));
    } else {
      EXPECT_EQ(ColourAt(mfMap, 24, y), "window");
    }
    if (share.redStart < 225) {
      EXPECT_TRUE(BarAt(mfMap, share.level, share.redStart, 225, ct::clRed));
    } else {
      EXPECT_EQ(ColourAt(mfMap, 224, y), "navy");  // the blue bar's end
    }
    EXPECT_EQ(ColourAt(mfMap, 225, y), "window") << "no bar reaches past x 224";
  }
  // The halves' middle columns were covered by the new bars; nothing red is left over.
  EXPECT_TRUE(RowIs(mfMap, RowMiddle(1), 26, 223, ct::clBlue));
  EXPECT_TRUE(RowIs(mfMap, RowMiddle(2), 26, 223, ct::clRed));
}

TEST_F(OrganisationChartsTest, InitialShareChartShowsEqualHalvesOnEveryLevel) {
  charts.DrawMFMap(true, org);
  for (int level = 1; level <= kLevels; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    EXPECT_TRUE(BarAt(mfMap, level, 25, 125, ct::clBlue));
    EXPECT_TRUE(BarAt(mfMap, level, 125, 225, ct::clRed));
  }
}

// After a shape change during a job a level can count more women than its new size: the
// bars then run past the row's ends and the box clips them.
TEST_F(OrganisationChartsTest, SharesBeyondOneAreClippedByTheBox) {
  SelectShape(org, Shape::Rectangle);
  charts.DrawMFMap(true, org);
  org.FemaleCount.fill(89);
  org.FemaleCount[8] = 400;  // women 2.25: red from x -224, blue back from 25 to -224
  charts.DrawMFMap(false, org);
  EXPECT_TRUE(RowIs(mfMap, RowMiddle(8), 0, 223, ct::clRed));
  EXPECT_EQ(ColourAt(mfMap, 224, RowMiddle(8)), "navy");
  EXPECT_TRUE(BarAt(mfMap, 7, 25, 125, ct::clBlue));
}

// Marker centre x = 2 x mean rounded (halves to even) + 25.
struct MarkerCase {
  int level;
  double mean;
  int x;
};

TEST_F(OrganisationChartsTest, MarkersStandAtTwiceTheMeanScorePlus25) {
  const MarkerCase cases[] = {
      {1, 50.0, 125},   // the middle of the axis
      {2, 62.25, 149},  // 124.5 rounds to the even 124
      {3, 37.75, 101},  // 75.5 rounds to the even 76
      {4, 10.3, 46},    // 20.6 -> 21
      {5, 74.9, 175},   // 149.8 -> 150
      {6, 49.75, 125},  // 99.5 -> 100
      {7, 100.0, 225},  // the end of the axis
      {8, 12.5, 50},    //
  };
  charts.ClearScoreMap();
  org.PeriodNo = 1;
  for (const MarkerCase& marker : cases)
    org.MeanScore[marker.level] = marker.mean;
  charts.PlotMeanScores(org);
  for (const MarkerCase& marker : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << marker.level << " mean " << marker.mean);
    EXPECT_EQ(charts.markX()[marker.level], marker.x);
    EXPECT_TRUE(MarkerAt(scoreMap, marker.level, marker.x));
    EXPECT_EQ(ColourAt(scoreMap, marker.x - 4, MarkerY(marker.level)), "window");
    EXPECT_EQ(ColourAt(scoreMap, marker.x + 3, MarkerY(marker.level)), "window");
  }
}

TEST_F(OrganisationChartsTest, SecondPeriodErasesTheFirstPeriodsMarkers) {
  charts.ClearScoreMap();
  PeriodWithMeans(1, 50.0);
  charts.PlotMeanScores(org);
  for (int level = 1; level <= kLevels; ++level)
    ASSERT_TRUE(MarkerAt(scoreMap, level, 125)) << "level " << level;
  PeriodWithMeans(2, 62.25);
  charts.PlotMeanScores(org);
  for (int level = 1; level <= kLevels; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    EXPECT_TRUE(MarkerErasedAt(scoreMap, level, 125));
    EXPECT_TRUE(MarkerAt(scoreMap, level, 149));
  }
}

// A job's first period starts from an emptied chart and erases nothing: the previous job's
// last markers stood on the vertical axis (mean 0, x 25), and the axis must stay whole.
TEST_F(OrganisationChartsTest, FirstPeriodOfANewJobErasesNothing) {
  charts.ClearScoreMap();
  PeriodWithMeans(7, 0.0);
  charts.PlotMeanScores(org);
  charts.ClearScoreMap();  // the next job starts
  PeriodWithMeans(1, 50.0);
  charts.PlotMeanScores(org);
  EXPECT_TRUE(ColumnIs(scoreMap, 25, 20, 179, ct::clNavy));
  for (int level = 1; level <= kLevels; ++level)
    EXPECT_TRUE(MarkerAt(scoreMap, level, 125)) << "level " << level;
}

// Periods after a completed job (Go) go on erasing the last markers.
TEST_F(OrganisationChartsTest, APeriodAfterCompletionErasesTheLastMarkers) {
  charts.ClearScoreMap();
  PeriodWithMeans(41, 50.0);
  charts.PlotMeanScores(org);
  PeriodWithMeans(42, 60.0);
  charts.PlotMeanScores(org);
  EXPECT_TRUE(MarkerErasedAt(scoreMap, 3, 125));
  EXPECT_TRUE(MarkerAt(scoreMap, 3, 145));
}

TEST_F(OrganisationChartsTest, MarkersBeyondTheAxisAreClipped) {
  charts.ClearScoreMap();
  PeriodWithMeans(1, 112.0);  // x 249: the disc's left half shows at the box's edge
  org.MeanScore[1] = 150.0;   // x 325: entirely outside
  org.MeanScore[2] = -20.0;   // x -15: entirely outside
  charts.PlotMeanScores(org);
  EXPECT_EQ(ColourAt(scoreMap, 247, MarkerY(5)), "fuchsia");
  EXPECT_EQ(ColourAt(scoreMap, 246, MarkerY(5)), "navy");
  EXPECT_TRUE(RowIs(scoreMap, MarkerY(1), 30, kChartWidth - 1, ct::clWindow));
  PeriodWithMeans(2, 50.0);
  charts.PlotMeanScores(org);
  EXPECT_TRUE(RowIs(scoreMap, MarkerY(5), 240, kChartWidth - 1, ct::clWindow));
}

TEST_F(OrganisationChartsTest, UpdateChartsDrawsSharesAndMarkersButNotTheShape) {
  charts.InitialScreen(Shape::Pyramid);
  const ct::Image shapeBefore = orgMap.image();
  PeriodWithMeans(1, 50.0);
  org.FemaleCount.fill(0);
  charts.UpdateCharts(org);
  EXPECT_EQ(orgMap.image(), shapeBefore);
  for (int level = 1; level <= kLevels; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    EXPECT_TRUE(BarAt(mfMap, level, 25, 225, ct::clBlue));
    EXPECT_TRUE(MarkerAt(scoreMap, level, 125));
  }
}

TEST_F(OrganisationChartsTest, InitialScreenSizesTheBoxesAndDrawsAllThreeCharts) {
  OrganisationCharts fresh(&text);
  Canvas& small1 = fresh.OrgMap();
  Canvas& small2 = fresh.MFMap();
  Canvas& small3 = fresh.ScoreMap();
  for (Canvas* box : {&small1, &small2, &small3})
    box->setSize(10, 10);
  fresh.InitialScreen(Shape::Rectangle);
  for (const Canvas* box : {&small1, &small2, &small3}) {
    EXPECT_EQ(box->width(), 250);
    EXPECT_EQ(box->height(), 200);
  }
  EXPECT_TRUE(BarAt(small1, 4, 89, 161, ct::clTeal));
  EXPECT_TRUE(BarAt(small2, 4, 25, 125, ct::clBlue));
  EXPECT_TRUE(BarAt(small2, 4, 125, 225, ct::clRed));
  EXPECT_TRUE(RowIs(small3, 180, 25, 225, ct::clNavy));
  EXPECT_TRUE(ColumnIs(small3, 25, 20, 179, ct::clNavy));
}

TEST_F(OrganisationChartsTest, DrawingTheShapeChartLeavesTheOtherTwo) {
  charts.InitialScreen(Shape::Pyramid);
  const ct::Image sharesBefore = mfMap.image();
  const ct::Image scoresBefore = scoreMap.image();
  charts.DrawOrgMap(Shape::Rectangle);
  for (int level = 1; level <= kLevels; ++level)
    EXPECT_TRUE(BarAt(orgMap, level, 89, 161, ct::clTeal)) << "level " << level;
  EXPECT_EQ(ColourAt(orgMap, 30, RowMiddle(1)), "window") << "the pyramid's bottom bar is gone";
  EXPECT_EQ(mfMap.image(), sharesBefore);
  EXPECT_EQ(scoreMap.image(), scoresBefore);

  charts.DrawOrgMap(Shape::Pyramid);
  EXPECT_TRUE(BarAt(orgMap, 1, 25, 225, ct::clTeal));
  EXPECT_TRUE(BarAt(orgMap, 8, 123, 127, ct::clTeal));
}

// The titles: the shape's name changes with the shape, in the box's text rows.
TEST_F(OrganisationChartsTest, ShapeTitleNamesTheSelectedShape) {
  charts.DrawOrgMap(Shape::Pyramid);
  const ct::Image pyramid = orgMap.image().copy(0, 0, kChartWidth, 30);
  charts.DrawOrgMap(Shape::Rectangle);
  const ct::Image rectangle = orgMap.image().copy(0, 0, kChartWidth, 30);
  EXPECT_NE(pyramid, rectangle);
  int ink = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 50; x < 200; ++x)
      ink += orgMap.pixel(x, y) != ct::clWindow ? 1 : 0;
  EXPECT_GT(ink, 0) << "title text";
}

}  // namespace
