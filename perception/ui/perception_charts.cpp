/*
 * Draws the axes, bars and measure points of the three charts at fixed pixel positions. The
 * population and perception charts are wiped and redrawn whole, while the process chart is cleared
 * apart from the drawing of periods and then gains points one period at a time. Pen, brush and
 * font settings stay on a canvas between calls, so the order of the setting calls matters
 * throughout. Groups, categories, panels and periods all count from 1.
 */
#include "perception/ui/perception_charts.h"

#include <array>
#include <cstddef>

#include <string_view>

#include "common/rounding.h"
#include "common/ui/colours.h"
#include "perception/model/population_distributions.h"
#include "perception/ui/chart_sizes.h"

namespace ct::perception {

namespace {

constexpr std::string_view kChartFace = "Times New Roman";

// The category labels under the axes.
constexpr std::array<std::string_view, kCategories + 1> kCategoryLabels{"",  "1", "2", "3",
                                                                        "4", "5", "6", "7"};

std::string_view categoryLabel(int n) {
  return kCategoryLabels[static_cast<std::size_t>(n)];
}

constexpr int kBaseline = kChartBaseline;
constexpr int kPanelWidth = 220;

// Panels 1, 2 and 3 start at 0, 220 and 440.
int panelOffset(int panel) {
  return kPanelWidth * (panel - 1);
}

// Bar of category n in the panel starting at `offset`, q * 300 px tall on the baseline.
void drawBar(Canvas& c, int offset, int n, double share) {
  // A share of 0.2 gives 60 px, so the bar runs from row 120 down to 180. In the first panel
  // category 1 spans columns 31 to 49, centred on its tick at 40, and category 2 starts at 51,
  // which leaves a narrow gap.
  const int h = roundHalfEven(share * kBarPixelsPerShare);
  c.rectangle(offset + 20 * n + 11, kBaseline - h, offset + 20 * n + 29, kBaseline);
}

// Pixels per unit of each measure on the process chart.
double measureScale(std::uint8_t measure) {
  // The vertical axis is 160 px tall (rows 180 to 20), so it has room for M up to about 10.7, Pd
  // up to 1.6 and Var, the default case, up to 16.
  switch (measure) {
    case kMeasureM:
      return 15.0;
    case kMeasurePd:
      return 100.0;
    default:
      return 10.0;
  }
}

// Height of a measure's value above the process chart's bottom, 20 px below the baseline.
int measureY(double value, double scale) {
  // Rows count downwards, hence the subtraction. A value of 0 lies on row 180, the axis itself; a
  // Var of 1.25 gives 12.5 px, which rounds to the even 12 and lands on row 168.
  return kGraphProcessHeight - 20 - roundHalfEven(value * scale);
}

// No selection gives an empty title, which DrawGraphPop then leaves out; so does a value that
// matches none of the cases.
std::string_view populationTitle(std::optional<PopulationDistribution> selected) {
  if (!selected) return {};
  switch (*selected) {
    case PopulationDistribution::Bell:
      return ": Bell";
    case PopulationDistribution::Skew:
      return ": Skew";
    case PopulationDistribution::Bimodal:
      return ": Bimodal";
  }
  return {};
}

}  // namespace

// Until the window says otherwise, the clearing rectangle reaches to its outer size as laid
// out, 733 x 658 for both windows.
PerceptionCharts::PerceptionCharts(TextRasterizer* text)
    : ChartSet({{"GraphPop", kGraphPopWidth, kGraphPopHeight},
                {"GraphPerception", kGraphPerceptionWidth, kGraphPerceptionHeight},
                {"GraphProcess", kGraphProcessWidth, kGraphProcessHeight}},
               text, 733, 658) {}

void PerceptionCharts::DrawGraphPop(PopulationDistribution bars,
                                    std::optional<PopulationDistribution> selected) {
  Canvas& c = GraphPop();
  // The brush must be set before clear and the navy pen after it: setting the pen earlier would
  // change the colour of the outline.
  c.setBrushColor(clWindow);
  clear(c);  // outline in whatever pen the box has now
  c.setPenColor(clNavy);
  c.setFontName(kChartFace);
  c.setFontBold(true);
  c.textOut(30, 10, "Distribution of population");
  const std::string_view title = populationTitle(selected);
  if (!title.empty()) c.textOut(40, 20, title);
  c.moveTo(10, kBaseline);
  c.lineTo(190, kBaseline);
  const CategoryDistribution& shares = SharesOf(bars);
  for (int n = 1; n <= kCategories; ++n) {
    c.moveTo(20 * n + 20, 177);
    c.lineTo(20 * n + 20, 183);
    // The previous bar left the brush green, so it goes back to the window colour before each
    // label.
    c.setBrushColor(clWindow);
    c.textOut(20 * n + 17, 186, categoryLabel(n));
    c.setBrushColor(clGreen);
    drawBar(c, 0, n, shares[static_cast<std::size_t>(n)]);
  }
}

void PerceptionCharts::ClearGraphPerception() {
  Canvas& c = GraphPerception();
  c.setBrushColor(clWindow);
  clear(c);
  c.setPenColor(clNavy);
  c.setFontName(kChartFace);
  c.setFontBold(true);
  for (int panel = 1; panel <= kGroups; ++panel) {
    const int a = panelOffset(panel);
    c.moveTo(a + 10, kBaseline);
    c.lineTo(a + 190, kBaseline);
    for (int n = 1; n <= kCategories; ++n) {
      c.moveTo(a + 20 * n + 20, kBaseline);
      c.lineTo(a + 20 * n + 20, 183);
      c.setBrushColor(clWindow);
      c.textOut(a + 20 * n + 17, 186, categoryLabel(n));
    }
  }
  // The titles are placed by hand, 220 px apart like the panels; a new panel width must be carried
  // over to them.
  c.textOut(67, 10, "Ingroup");
  c.textOut(287, 10, "Outgroup");
}

void PerceptionCharts::ClearGraphProcess() {
  Canvas& c = GraphProcess();
  // Unlike in the other two charts, the pen is set before clear, so this outline is navy.
  c.setPenColor(clNavy);
  c.setBrushColor(clWindow);
  clear(c);
  c.setFontName(kChartFace);
  c.setFontBold(true);
  for (int panel = 1; panel <= 3; ++panel) {
    const int a = panelOffset(panel);
    c.moveTo(a + 10, kBaseline);
    c.lineTo(a + 190, kBaseline);
    c.moveTo(a + 10, kBaseline);
    c.lineTo(a + 10, 20);
    c.textOut(a + 100, 182, "time");
  }
  c.textOut(100, 10, "M");
  c.textOut(320, 10, "Pd");
  c.textOut(540, 10, "Var");
}

// Erases nothing, so ClearGraphPerception has to come first, or taller bars of the period before
// would remain visible behind shorter ones.
void PerceptionCharts::DrawPerceptionBars(const JobState& state) {
  Canvas& c = GraphPerception();
  c.setPenColor(clNavy);
  for (int group = 1; group <= kGroups; ++group) {
    c.setBrushColor(group == kIngroup ? clTeal : clRed);
    const auto& shares = state.Perceived[static_cast<std::size_t>(group)];
    for (int n = 1; n <= kCategories; ++n) {
      drawBar(c, panelOffset(group), n, shares[static_cast<std::size_t>(n)]);
    }
  }
}

// `measure` picks both the panel and the scale, and `period` must be at least 1, as it also
// indexes the tables.
void PerceptionCharts::PlotMeasure(std::uint8_t measure, std::uint8_t period,
                                   const GroupPeriodTable<double>& values,
                                   const GroupPeriodTable<bool>& flags) {
  Canvas& c = GraphProcess();
  const double scale = measureScale(measure);
  const auto p = static_cast<std::size_t>(period);
  // The outgroup is drawn second, so its marks lie on top where the two groups meet.
  for (std::size_t group = 1; group <= kGroups; ++group) {
    const Rgb colour = group == kIngroup ? clTeal : clRed;
    c.setPenColor(colour);
    c.setBrushColor(colour);
    // Periods are 40 px apart: period 3 of Pd lies at 220 + 20 + 80 = 320, and period 5 of M at
    // 180, just inside the axis end at 190.
    const int x = panelOffset(measure) + 20 + 40 * (period - 1);
    const int y = measureY(values[group][p], scale);
    if (!flags[group][p]) c.ellipse(x - 2, y - 2, x + 2, y + 2);
    // The dot comes first and the line runs into it; a missing cell at either end
    // leaves the line out.
    if (period > 1 && !flags[group][p] && !flags[group][p - 1]) {
      // The earlier point is worked out again from the table, with the same scale, so it meets the
      // dot drawn one period ago.
      const int x0 = x - 40;
      const int y0 = measureY(values[group][p - 1], scale);
      c.setPenWidth(3);
      c.moveTo(x0, y0);
      c.lineTo(x, y);
      // Back to 1, or the next group's dot and later axes would be drawn with the thick pen.
      c.setPenWidth(1);
    }
  }
}

// Call it once per period, in rising order and with PeriodNo at least 1, after ClearGraphProcess
// at the start of the run: each call adds only the newest dots and the lines leading to them.
void PerceptionCharts::ShowPeriod(const JobState& state) {
  ClearGraphPerception();
  DrawPerceptionBars(state);
  const auto p = static_cast<std::uint8_t>(state.PeriodNo);
  PlotMeasure(kMeasureM, p, state.MeasureM, state.Missing);
  PlotMeasure(kMeasurePd, p, state.MeasurePd, state.Missing);
  PlotMeasure(kMeasureVar, p, state.MeasureVar, state.Missing);
}

}  // namespace ct::perception
