/*
 * Draws head-counts as centred bars, men's and women's shares as two bars meeting in each row, and
 * mean scores as markers on an axis. InitialScreen sets up all three; UpdateCharts then paints new
 * shares and markers over what is there. Level 1 has the lowest row, and each level up lies 20
 * pixels higher. Marker positions are kept between periods so that the old ones can be painted
 * out.
 */
#include "organisation/ui/organisation_charts.h"

#include <array>
#include <string_view>

#include "common/rounding.h"
#include "common/ui/colours.h"

namespace ct::organisation {

namespace {

constexpr std::string_view kChartFace = "Times New Roman";

// The score axis's labels at 0, 50 and 100 points.
constexpr std::array<std::string_view, 11> kScoreLabels{"0", "", "", "", "",   "50",
                                                        "",  "", "", "", "100"};

}  // namespace

// Until the window says otherwise, the clearing rectangle reaches to its outer size as laid
// out, 642 x 559.
OrganisationCharts::OrganisationCharts(TextRasterizer* text)
    : ChartSet({{"OrgMap", kChartWidth, kChartHeight},
                {"MFMap", kChartWidth, kChartHeight},
                {"ScoreMap", kChartWidth, kChartHeight}},
               text, 642, 559) {}

void OrganisationCharts::InitialScreen(Shape shape) {
  OrgMap().setSize(kChartWidth, kChartHeight);
  DrawOrgMap(shape);
  MFMap().setSize(kChartWidth, kChartHeight);
  // The blank Organisation is not read: with initial set, both shares stay at one half.
  DrawMFMap(true, Organisation{});
  ScoreMap().setSize(kChartWidth, kChartHeight);
  ClearScoreMap();
}

void OrganisationCharts::DrawOrgMap(Shape shape) {
  // The bars follow the shape's table, not the sizes in force.
  const LevelTable& sizes = LevelSizesOf(shape);
  Canvas& c = OrgMap();
  c.setPenColor(clNavy);
  c.setBrushColor(clWindow);
  clear(c);
  c.setFontName(kChartFace);
  c.setFontBold(true);
  c.textOut(50, 10, "Organization Form");
  c.textOut(60, 20, shape == Shape::Pyramid ? ": Pyramid" : ": Rectangle");
  for (int level = 1; level <= kLevels; ++level) {
    const int half = sizes[level] / 2;
    // b is the bar's reach to each side of the centre at 125: a level of 100 gives half 50 and b
    // 20, so the bar runs from 105 to 145.
    const int b = roundHalfEven(half / 2.5);
    c.setBrushColor(clTeal);
    c.rectangle(125 - b, RowTop(level), 125 + b, RowBottom(level));
    c.setBrushColor(clWindow);
  }
}

void OrganisationCharts::DrawMFMap(bool initial, const Organisation& org) {
  Canvas& c = MFMap();
  c.setPenColor(clNavy);
  if (initial) {
    c.setBrushColor(clWindow);
    clear(c);
    c.setFontName(kChartFace);
    c.setFontBold(true);
    c.textOut(45, 10, "Distribution of Male-Female");
  }
  for (int level = 1; level <= kLevels; ++level) {
    double women = 0.5;
    double men = 0.5;
    if (!initial) {
      women = static_cast<double>(org.FemaleCount[level]) / org.LevelSize[level];
      men = 1.0 - women;
    }
    // The two widths are rounded separately yet add up to 200, as of two halves one rounds down
    // and the other up: 3 women of 16 give 162.5 and 37.5, hence 162 and 38, and the bars meet at
    // 187. Filling 25 to 225, they cover the last period's bars without a clear.
    const int m = roundHalfEven(200.0 * men);
    c.setBrushColor(clBlue);
    c.rectangle(25, RowTop(level), 25 + m, RowBottom(level));
    c.setBrushColor(clWindow);
    const int w = roundHalfEven(200.0 * women);
    c.setBrushColor(clRed);
    c.rectangle(225 - w, RowTop(level), 225, RowBottom(level));
    c.setBrushColor(clWindow);
  }
}

void OrganisationCharts::ClearScoreMap() {
  Canvas& c = ScoreMap();
  c.setBrushColor(clWindow);
  clear(c);  // outline in whatever pen the box has now
  c.setPenColor(clNavy);
  c.setFontName(kChartFace);
  c.setFontBold(true);
  c.textOut(50, 10, "Mean Scores");
  c.moveTo(25, 20);
  c.lineTo(25, 180);
  c.moveTo(25, 180);
  c.lineTo(225, 180);
  // A tick every 20 pixels is one every 10 points, which ties this axis to the 2 pixels a point in
  // PlotMeanScores.
  for (int k = 0; k <= 10; ++k) {
    c.moveTo(25 + 20 * k, 180);
    c.lineTo(25 + 20 * k, 183);
    if (k % 5 == 0) c.textOut(22 + 20 * k, 185, kScoreLabels[static_cast<std::size_t>(k)]);
  }
}

void OrganisationCharts::PlotMeanScores(const Organisation& org) {
  Canvas& c = ScoreMap();
  if (org.PeriodNo > 1) {  // the job's first period starts from an emptied chart
    c.setPenColor(clWindow);
    c.setBrushColor(clWindow);
    for (int level = 1; level <= kLevels; ++level) {
      const int y = RowTop(level);
      // The box must match the one the marker was drawn with, or a rim of it would stay.
      c.ellipse(PrevMarkX[level] - 3, y - 3, PrevMarkX[level] + 3, y + 3);
    }
  }
  for (int level = 1; level <= kLevels; ++level) {
    // A mean of 62.3 gives 124.6, rounded to 125, and so x = 150.
    MarkX[level] = roundHalfEven(2.0 * org.MeanScore[level]) + 25;
  }
  c.setPenColor(clNavy);
  c.setBrushColor(clFuchsia);
  for (int level = 1; level <= kLevels; ++level) {
    const int y = RowTop(level);
    c.ellipse(MarkX[level] - 3, y - 3, MarkX[level] + 3, y + 3);
  }
  c.setBrushColor(clWindow);
  PrevMarkX = MarkX;
}

void OrganisationCharts::UpdateCharts(const Organisation& org) {
  DrawMFMap(false, org);
  PlotMeanScores(org);
}

}  // namespace ct::organisation
