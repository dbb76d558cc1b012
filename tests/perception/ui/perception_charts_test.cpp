// The perception charts against numbers a person can check: bar heights of the three
// population distributions and of perceived shares, where each measure is plotted, and
// which points and lines a run's periods get when a group recalled nothing.
#include <array>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/ui/canvas.h"
#include "common/ui/colours.h"
#include "common/ui/window_layout.h"
#include "perception/model/job_state.h"
#include "perception/ui/chart_sizes.h"
#include "perception/ui/perception_charts.h"
#include "tests/support/block_text_rasterizer.h"

namespace ct::perception {
namespace {

constexpr int kBaseline = 180;

// The charts on their three canvases, the size of the boxes, as a window holds them.
class ChartsTest : public ::testing::Test {
 protected:
  ct::testing::BlockTextRasterizer text;
  PerceptionCharts charts{&text};
  Canvas& pop = charts.GraphPop();
  Canvas& perception = charts.GraphPerception();
  Canvas& process = charts.GraphProcess();
};

// Height of the bar of category n in the panel starting at `offset`: the rows of a
// column inside the bar, from the baseline up, that are not in the window colour.
int barHeight(const Canvas& c, int offset, int n) {
  const int x = offset + 20 * n + 15;
  int height = 0;
  for (int y = kBaseline - 1; y >= 0 && c.pixel(x, y) != clWindow; --y)
    ++height;
  return height;
}

// A bar of height h (at least 2) standing on the baseline: navy outline from x 20n+11 to
// 20n+28, the fill inside, the columns either side untouched.
void expectBar(const Canvas& c, int offset, int n, int h, Rgb fill) {
  SCOPED_TRACE(::testing::Message() << "bar of category " << n << " at offset " << offset);
  const int left = offset + 20 * n + 11;
  const int right = offset + 20 * n + 28;
  const int middle = offset + 20 * n + 15;
  const int top = kBaseline - h;
  const int row = kBaseline - 2;
  EXPECT_EQ(c.pixel(middle, kBaseline - 1), clNavy) << "bottom outline";
  if (top >= 0) {
    EXPECT_EQ(c.pixel(middle, top), clNavy) << "top outline";
  }
  EXPECT_EQ(c.pixel(middle, row), fill);
  EXPECT_EQ(c.pixel(left, row), clNavy) << "left outline";
  EXPECT_EQ(c.pixel(right, row), clNavy) << "right outline";
  EXPECT_EQ(c.pixel(left - 1, row), clWindow);
  EXPECT_EQ(c.pixel(right + 1, row), clWindow);
}

int countColour(const Canvas& c, const Rect& area, Rgb colour) {
  int count = 0;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x)
      count += c.pixel(x, y) == colour;
  }
  return count;
}

// Pixels of the darker text colour in an area.
int countText(const Canvas& c, const Rect& area) {
  int count = 0;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x)
      count += ct::testing::isDark(c.pixel(x, y));
  }
  return count;
}

enum class Joined { No, Yes };

// A process chart dot centred on (x, y): the 4 x 4 ellipse from (x-2, y-2) covers rows
// y-2 to y+1 of column x, and, unless a line runs into it, nothing above or below.
void expectDot(const Canvas& c, int x, int y, Rgb colour, Joined joined = Joined::No) {
  SCOPED_TRACE(::testing::Message() << "dot at " << x << ", " << y);
  for (int row = y - 2; row <= y + 1; ++row)
    EXPECT_EQ(c.pixel(x, row), colour) << "row " << row;
  if (joined == Joined::Yes) return;
  EXPECT_NE(c.pixel(x, y - 3), colour);
  EXPECT_NE(c.pixel(x, y + 2), colour);
}

// --- Population chart ---

constexpr PopulationDistribution kBell = PopulationDistribution::Bell;
constexpr PopulationDistribution kSkew = PopulationDistribution::Skew;
constexpr PopulationDistribution kBimodal = PopulationDistribution::Bimodal;

struct PopulationCase {
  const char* name;
  PopulationDistribution distribution;
  std::array<int, 7> heights;
};

class PopulationBars : public ChartsTest, public ::testing::WithParamInterface<PopulationCase> {};

TEST_P(PopulationBars, StandAsTheDistributionTimesThreeHundred) {
  const PopulationCase& c = GetParam();
  charts.DrawGraphPop(c.distribution, c.distribution);
  for (int n = 1; n <= 7; ++n) {
    EXPECT_EQ(barHeight(pop, 0, n), c.heights[n - 1]) << "category " << n;
    expectBar(pop, 0, n, c.heights[n - 1], clGreen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Distributions, PopulationBars,
    ::testing::Values(PopulationCase{"Bell", kBell, {15, 30, 60, 90, 60, 30, 15}},
                      PopulationCase{"Skew", kSkew, {75, 105, 60, 30, 15, 9, 6}},
                      // 0.075 x 300 is 22.5, rounded to the even 22.
                      PopulationCase{"Bimodal", kBimodal, {75, 45, 22, 15, 22, 45, 75}}),
    [](const ::testing::TestParamInfo<PopulationCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(ChartsTest, PopulationAxisTicksAndDigits) {
  charts.DrawGraphPop(kBell, kBell);
  EXPECT_EQ(pop.pixel(10, kBaseline), clNavy);
  EXPECT_EQ(pop.pixel(189, kBaseline), clNavy);
  EXPECT_EQ(pop.pixel(190, kBaseline), clWindow) << "a line stops before its end point";
  // The tick of category 4 at x 100 reaches from y 177 under the bar to y 182.
  EXPECT_EQ(pop.pixel(100, 182), clNavy);
  EXPECT_EQ(pop.pixel(100, 183), clWindow);
  // Digits stand below the axis from y 186.
  EXPECT_GT(countText(pop, Rect{97, 186, 8, 12}), 0);
}

struct TitleCase {
  const char* name;
  PopulationDistribution bars;
  std::optional<PopulationDistribution> selected;
  const char* title;  // empty: no title after the first line
};

class PopulationTitle : public ChartsTest, public ::testing::WithParamInterface<TitleCase> {};

// The title names the distribution selected in the window; the bars follow the one given.
TEST_P(PopulationTitle, FollowsTheSelectionWhileTheBarsFollowTheIndex) {
  const TitleCase& c = GetParam();
  charts.DrawGraphPop(c.bars, c.selected);

  Canvas expected(kGraphPopWidth, kGraphPopHeight, &text);
  expected.setFontName("Times New Roman");
  expected.setFontBold(true);
  expected.textOut(30, 10, "Distribution of population");
  if (*c.title != '\0') expected.textOut(40, 20, c.title);
  for (int y = 1; y < 40; ++y) {
    for (int x = 1; x < kGraphPopWidth; ++x) {
      ASSERT_EQ(pop.pixel(x, y), expected.pixel(x, y)) << "at " << x << ", " << y;
    }
  }
  const int fourthBar[] = {90, 30, 15};
  EXPECT_EQ(barHeight(pop, 0, 4), fourthBar[static_cast<std::size_t>(c.bars)]);
}

INSTANTIATE_TEST_SUITE_P(
    Items, PopulationTitle,
    ::testing::Values(TitleCase{"Bell", kBell, kBell, ": Bell"},
                      TitleCase{"Skew", kSkew, kSkew, ": Skew"},
                      TitleCase{"Bimodal", kBimodal, kBimodal, ": Bimodal"},
                      TitleCase{"SkewTitleOverBellBars", kBell, kSkew, ": Skew"},
                      TitleCase{"BellTitleOverBimodalBars", kBimodal, kBell, ": Bell"},
                      TitleCase{"NoItemSelected", kSkew, std::nullopt, ""}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST_F(ChartsTest, RedrawingThePopulationLeavesOnlyTheNewBars) {
  charts.DrawGraphPop(kSkew, kSkew);
  charts.DrawGraphPop(kBell, kBell);
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(barHeight(pop, 0, n), (std::array{15, 30, 60, 90, 60, 30, 15})[n - 1]);
  // The clearing rectangle's outline shows in the box's top row and left column, in the
  // pen left navy by the first drawing.
  EXPECT_EQ(pop.pixel(150, 0), clNavy);
  EXPECT_EQ(pop.pixel(0, 150), clNavy);
}

// --- Perception chart ---

struct ShareCase {
  const char* name;
  int group;
  int category;
  double share;
  int height;         // share x 300, rounded
  int visibleHeight;  // rows of it inside the box
};

class PerceivedBars : public ChartsTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(PerceivedBars, StandInTheirGroupsPanel) {
  const ShareCase& c = GetParam();
  JobState state;
  state.Perceived[c.group][c.category] = c.share;
  charts.ClearGraphPerception();
  charts.DrawPerceptionBars(state);

  const int offset = 220 * (c.group - 1);
  const Rgb fill = c.group == kIngroup ? clTeal : clRed;
  EXPECT_EQ(barHeight(perception, offset, c.category), c.visibleHeight);
  if (c.height > 0) expectBar(perception, offset, c.category, c.height, fill);
  // Every other category of both panels has a share of 0: no bar, the axis untouched.
  for (int group = 1; group <= 2; ++group) {
    for (int n = 1; n <= 7; ++n) {
      if (group == c.group && n == c.category) continue;
      const int x = 220 * (group - 1) + 20 * n + 15;
      EXPECT_EQ(perception.pixel(x, kBaseline - 1), clWindow) << "group " << group << " n " << n;
      EXPECT_EQ(perception.pixel(x, kBaseline), clNavy) << "axis under group " << group;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shares, PerceivedBars,
    ::testing::Values(ShareCase{"QuarterIngroup", 1, 3, 0.25, 75, 75},
                      ShareCase{"HalfOutgroup", 2, 5, 0.5, 150, 150},
                      ShareCase{"ZeroGivesNoBar", 1, 4, 0.0, 0, 0},
                      // 300 px tall, cut off at the top of the 200 px box.
                      ShareCase{"WholeGroupCutAtTheTop", 2, 7, 1.0, 300, 180},
                      ShareCase{"WholeIngroupCutAtTheTop", 1, 1, 1.0, 300, 180}),
    [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

TEST_F(ChartsTest, ShareOfOneFillsTheColumnToTheTopRow) {
  JobState state;
  state.Perceived[kIngroup][3] = 1.0;
  charts.ClearGraphPerception();
  charts.DrawPerceptionBars(state);
  EXPECT_EQ(perception.pixel(20 * 3 + 15, 0), clTeal);
  EXPECT_EQ(perception.pixel(20 * 3 + 11, 0), clNavy);
}

TEST_F(ChartsTest, ClearingThePerceptionChartWipesTheBars) {
  JobState state;
  state.Perceived[kIngroup][2] = 0.5;
  state.Perceived[kOutgroup][6] = 0.5;
  charts.ClearGraphPerception();
  charts.DrawPerceptionBars(state);
  charts.ClearGraphPerception();
  const Rect whole{0, 0, kGraphPerceptionWidth, kGraphPerceptionHeight};
  EXPECT_EQ(countColour(perception, whole, clTeal), 0);
  EXPECT_EQ(countColour(perception, whole, clRed), 0);
  // Both panels' axes and their ticks.
  EXPECT_EQ(perception.pixel(10, kBaseline), clNavy);
  EXPECT_EQ(perception.pixel(230, kBaseline), clNavy);
  EXPECT_EQ(perception.pixel(220 + 100, 182), clNavy);
  EXPECT_EQ(perception.pixel(200, kBaseline), clWindow) << "gap between the panels";
}

// --- Process chart ---

struct MeasureCase {
  const char* name;
  std::uint8_t measure;
  std::uint8_t period;
  int group;
  double value;
  int x;
  int y;
};

class MeasurePoints : public ChartsTest, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(MeasurePoints, StandAtTheirScaledHeight) {
  const MeasureCase& c = GetParam();
  GroupPeriodTable<double> values{};
  GroupPeriodTable<bool> flags{};
  values[c.group][c.period] = c.value;
  // Every other cell is missing, so only this dot is drawn, with no line into it.
  for (auto& row : flags) {
    for (auto& missing : row)
      missing = true;
  }
  flags[c.group][c.period] = false;
  charts.ClearGraphProcess();
  charts.PlotMeasure(c.measure, c.period, values, flags);
  expectDot(process, c.x, c.y, c.group == kIngroup ? clTeal : clRed);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, MeasurePoints,
    ::testing::Values(MeasureCase{"MOfSevenAt75", 1, 1, 1, 7.0, 20, 75},
                      MeasureCase{"PdOfHalfAt130", 2, 1, 1, 0.5, 240, 130},
                      // 22.5 rounded to the even 22.
                      MeasureCase{"VarOfTwoAndAQuarterAt158", 3, 1, 1, 2.25, 460, 158},
                      MeasureCase{"OutgroupMInPeriodThree", 1, 3, 2, 4.0, 100, 120},
                      MeasureCase{"OutgroupVarInPeriodFive", 3, 5, 2, 1.0, 620, 170}),
    [](const ::testing::TestParamInfo<MeasureCase>& info) { return std::string(info.param.name); });

TEST_F(ChartsTest, PeriodOneGetsDotsOnly) {
  GroupPeriodTable<double> values{};
  values[kIngroup][1] = 0.5;
  values[kOutgroup][1] = 0.25;
  charts.ClearGraphProcess();
  charts.PlotMeasure(kMeasurePd, 1, values, {});
  expectDot(process, 240, 130, clTeal);
  expectDot(process, 240, 155, clRed);
  // No line comes in from the left, where a period 0 would stand.
  const Rect before{190, 20, 47, 160};
  EXPECT_EQ(countColour(process, before, clTeal), 0);
  EXPECT_EQ(countColour(process, before, clRed), 0);
}

// Ingroup M of 4 in every period (y 120) but missing in period 3; outgroup M of 2 in
// every period (y 150).
class MissingPeriod : public ChartsTest {
 protected:
  void SetUp() override {
    for (int p = 1; p <= 5; ++p) {
      values[kIngroup][p] = 4.0;
      values[kOutgroup][p] = 2.0;
    }
    flags[kIngroup][3] = true;
    values[kIngroup][3] = 0.0;  // as recall leaves a missing cell
    charts.ClearGraphProcess();
    for (std::uint8_t p = 1; p <= 4; ++p)
      charts.PlotMeasure(kMeasureM, p, values, flags);
  }
  GroupPeriodTable<double> values{};
  GroupPeriodTable<bool> flags{};
};

TEST_F(MissingPeriod, GetsNoDotAndBreaksTheLineOnBothSides) {
  expectDot(process, 20, 120, clTeal);
  expectDot(process, 60, 120, clTeal);
  expectDot(process, 140, 120, clTeal);
  EXPECT_EQ(countColour(process, Rect{96, 20, 9, 160}, clTeal), 0) << "no dot, no line at 3";
  EXPECT_EQ(process.pixel(40, 120), clTeal) << "line from period 1 to 2";
  EXPECT_EQ(process.pixel(80, 120), clWindow) << "no line from period 2 to 3";
  EXPECT_EQ(process.pixel(120, 120), clWindow) << "no line from period 3 to 4";
  // Nor is the line drawn to where the missing value would put period 3.
  EXPECT_EQ(countColour(process, Rect{62, 20, 76, 160}, clTeal), 0);
}

TEST_F(MissingPeriod, TheOtherGroupKeepsItsPointsAndLines) {
  expectDot(process, 100, 150, clRed);
  for (int x : {40, 80, 120})
    EXPECT_EQ(process.pixel(x, 150), clRed) << "line at x " << x;
}

TEST_F(MissingPeriod, JoiningLinesAreThreePixelsThick) {
  EXPECT_EQ(process.pixel(40, 119), clTeal);
  EXPECT_EQ(process.pixel(40, 121), clTeal);
  EXPECT_EQ(process.pixel(40, 118), clWindow);
  EXPECT_EQ(process.pixel(40, 122), clWindow);
}

TEST_F(ChartsTest, OutgroupMarksLieOnTopWhereTheGroupsMeet) {
  GroupPeriodTable<double> values{};
  for (int group = 1; group <= 2; ++group) {
    values[group][1] = 0.3;
    values[group][2] = 0.3;
  }
  charts.ClearGraphProcess();
  charts.PlotMeasure(kMeasurePd, 1, values, {});
  charts.PlotMeasure(kMeasurePd, 2, values, {});
  expectDot(process, 280, 150, clRed);
  EXPECT_EQ(process.pixel(260, 150), clRed);
  EXPECT_EQ(countColour(process, Rect{0, 0, kGraphProcessWidth, kGraphProcessHeight}, clTeal), 0);
}

TEST_F(ChartsTest, ClearingTheProcessChartLeavesOnlyAxesAndTitles) {
  GroupPeriodTable<double> values{};
  values[kIngroup][1] = 3.0;
  values[kOutgroup][1] = 5.0;
  charts.PlotMeasure(kMeasureM, 1, values, {});
  charts.ClearGraphProcess();
  const Rect whole{0, 0, kGraphProcessWidth, kGraphProcessHeight};
  EXPECT_EQ(countColour(process, whole, clTeal), 0);
  EXPECT_EQ(countColour(process, whole, clRed), 0);
  for (int a : {0, 220, 440}) {
    SCOPED_TRACE(::testing::Message() << "panel at " << a);
    EXPECT_EQ(process.pixel(a + 10, kBaseline), clNavy);
    EXPECT_EQ(process.pixel(a + 189, kBaseline), clNavy);
    EXPECT_EQ(process.pixel(a + 10, 21), clNavy) << "vertical axis";
    EXPECT_EQ(process.pixel(a + 10, 20), clWindow) << "the axis stops before its end point";
    EXPECT_GT(countText(process, Rect{a + 100, 182, 20, 14}), 0) << "\"time\"";
  }
  // The pen is navy before the clearing, so the outline in the top row is navy.
  EXPECT_EQ(process.pixel(300, 0), clNavy);
}

TEST_F(ChartsTest, ShowPeriodRedrawsThePerceptionAndAddsToTheProcess) {
  JobState state;
  state.PeriodNo = 1;
  state.Perceived[kIngroup][2] = 1.0;
  state.Perceived[kOutgroup][6] = 1.0;
  state.MeasureM[kIngroup][1] = 2.0;
  state.MeasureM[kOutgroup][1] = 6.0;
  state.Missing[kOutgroup][1] = false;
  charts.ClearGraphProcess();
  charts.ShowPeriod(state);

  state.PeriodNo = 2;
  state.Perceived = {};
  state.Perceived[kIngroup][4] = 0.5;
  state.Perceived[kIngroup][5] = 0.5;
  state.MeasureM[kIngroup][2] = 4.5;
  state.MeasurePd[kIngroup][2] = 0.5;
  state.MeasureVar[kIngroup][2] = 0.25;
  state.Missing[kOutgroup][2] = true;  // the outgroup recalled nothing this period
  charts.ShowPeriod(state);

  // Only period 2's bars stand in the perception chart.
  EXPECT_EQ(barHeight(perception, 0, 2), 0);
  EXPECT_EQ(barHeight(perception, 220, 6), 0);
  EXPECT_EQ(barHeight(perception, 0, 4), 150);
  EXPECT_EQ(barHeight(perception, 0, 5), 150);
  // The process chart keeps period 1 and joins the ingroup's period 2 to it.
  expectDot(process, 20, 150, clTeal);
  expectDot(process, 20, 90, clRed);
  const int y2 = 180 - 68;  // 4.5 x 15 = 67.5, rounded to the even 68
  expectDot(process, 60, y2, clTeal, Joined::Yes);
  EXPECT_EQ(process.pixel(40, (150 + y2) / 2), clTeal);
  expectDot(process, 280, 130, clTeal, Joined::Yes);
  expectDot(process, 500, 178, clTeal, Joined::Yes);  // 0.25 x 10 = 2.5, rounded to the even 2
  EXPECT_EQ(countColour(process, Rect{40, 20, 40, 160}, clRed), 0) << "no outgroup period 2";
}

}  // namespace
}  // namespace ct::perception
