#include "organisation/ui/organisation_charts.h"

#include <QString>

#include "common/colours.h"
#include "common/rounding.h"

namespace ct::organisation {

namespace {
const QString kChartFace = QStringLiteral("Times New Roman");
}

OrganisationCharts::OrganisationCharts(Canvas& orgMap, Canvas& mfMap, Canvas& scoreMap)
    : orgMap_(orgMap), mfMap_(mfMap), scoreMap_(scoreMap) {}

void OrganisationCharts::setWindowSize(int width, int height) {
  windowWidth_ = width;
  windowHeight_ = height;
}

void OrganisationCharts::clear(Canvas& canvas) const {
  canvas.clear(windowWidth_, windowHeight_);
}

void OrganisationCharts::InitialScreen(Shape shape) {
  orgMap_.setSize(kChartWidth, kChartHeight);
  DrawOrgMap(shape);
  mfMap_.setSize(kChartWidth, kChartHeight);
  DrawMFMap(true, Organisation{});
  scoreMap_.setSize(kChartWidth, kChartHeight);
  ClearScoreMap();
}

void OrganisationCharts::DrawOrgMap(Shape shape) {
  // The bars follow the shape's table, not the sizes in force.
  const LevelTable& sizes = LevelSizesOf(shape);
  Canvas& c = orgMap_;
  c.setPenColor(clNavy);
  c.setBrushColor(clWindow);
  clear(c);
  c.setFontName(kChartFace);
  c.setFontBold(true);
  c.textOut(50, 10, QStringLiteral("Organization Form"));
  c.textOut(60, 20,
            shape == Shape::Pyramid ? QStringLiteral(": Pyramid") : QStringLiteral(": Rectangle"));
  for (int level = 1; level <= kLevels; ++level) {
    const int half = sizes[level] / 2;
    const int b = roundHalfEven(half / 2.5);
    c.setBrushColor(clTeal);
    c.rectangle(125 - b, RowTop(level), 125 + b, RowBottom(level));
    c.setBrushColor(clWindow);
  }
}

void OrganisationCharts::DrawMFMap(bool initial, const Organisation& org) {
  Canvas& c = mfMap_;
  c.setPenColor(clNavy);
  if (initial) {
    c.setBrushColor(clWindow);
    clear(c);
    c.setFontName(kChartFace);
    c.setFontBold(true);
    c.textOut(45, 10, QStringLiteral("Distribution of Male-Female"));
  }
  for (int level = 1; level <= kLevels; ++level) {
    double women = 0.5;
    double men = 0.5;
    if (!initial) {
      women = static_cast<double>(org.FemaleCount[level]) / org.LevelSize[level];
      men = 1.0 - women;
    }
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
  Canvas& c = scoreMap_;
  c.setBrushColor(clWindow);
  clear(c);  // outline in whatever pen the box has now
  c.setPenColor(clNavy);
  c.setFontName(kChartFace);
  c.setFontBold(true);
  c.textOut(50, 10, QStringLiteral("Mean Scores"));
  c.moveTo(25, 20);
  c.lineTo(25, 180);
  c.moveTo(25, 180);
  c.lineTo(225, 180);
  for (int k = 0; k <= 10; ++k) {
    c.moveTo(25 + 20 * k, 180);
    c.lineTo(25 + 20 * k, 183);
    if (k % 5 == 0) c.textOut(22 + 20 * k, 185, QString::number(10 * k));
  }
}

void OrganisationCharts::PlotMeanScores(const Organisation& org) {
  Canvas& c = scoreMap_;
  if (org.PeriodNo > 1) {  // the job's first period starts from an emptied chart
    c.setPenColor(clWindow);
    c.setBrushColor(clWindow);
    for (int level = 1; level <= kLevels; ++level) {
      const int y = RowTop(level);
      c.ellipse(PrevMarkX[level] - 3, y - 3, PrevMarkX[level] + 3, y + 3);
    }
  }
  for (int level = 1; level <= kLevels; ++level) {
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
