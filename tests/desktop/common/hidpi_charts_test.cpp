// Charts at twice the resolution, with the desktop's fonts: every shape is the plain
// picture with each pixel a 2 x 2 block, exactly, outside the texts; the texts are drawn at
// the full resolution, not enlarged.
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "common/ui/canvas.h"
#include "desktop/common/qt_text_rasterizer.h"
#include "organisation/model/organisation.h"
#include "organisation/model/period.h"
#include "organisation/model/staffing.h"
#include "organisation/ui/organisation_charts.h"
#include "perception/model/tamsel2_job.h"
#include "perception/ui/perception_charts.h"

namespace ct {
namespace {

// Each chart is drawn three times from the same data: with texts, without a rasterizer, and at
// double scale. Where the first two pictures differ there is text; ExpectCrisp demands exact 2 x 2
// blocks everywhere else and some finer detail within the text area. The comparison means
// something only if the three drawings have identical input, so the random sources have fixed
// seeds and the data are either prepared once or rebuilt for each drawing.
constexpr int kScale = 2;
constexpr int kTextMargin = 3;  // box pixels around a text's ink that belong to its cell

// The three pictures of a chart: plain, without texts, and at twice the resolution.
struct Pictures {
  Image plain;
  Image withoutText;
  Image scaled;
};

// Box pixels near a text: within the margin of any pixel that the texts changed.
std::vector<bool> TextArea(const Image& plain, const Image& withoutText) {
  const int w = plain.width();
  const int h = plain.height();
  // One flag per box pixel, row by row; ExpectCrisp reads it with the same y * width + x index.
  std::vector<bool> area(static_cast<std::size_t>(w * h), false);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (plain.pixel(x, y) == withoutText.pixel(x, y)) continue;
      // Each changed pixel marks a 7 x 7 square around itself (3 + 1 + 3), because full-resolution
      // glyphs may touch box pixels that the plain text left alone. The bounds test clips it at
      // the edges: a change at (0, 0) marks only (0, 0) to (3, 3).
      for (int dy = -kTextMargin; dy <= kTextMargin; ++dy) {
        for (int dx = -kTextMargin; dx <= kTextMargin; ++dx) {
          const int ax = x + dx;
          const int ay = y + dy;
          if (ax >= 0 && ay >= 0 && ax < w && ay < h)
            area[static_cast<std::size_t>(ay * w + ax)] = true;
        }
      }
    }
  }
  return area;
}

// The fatal checks leave only this function, so a chart reports its first wrong pixel and the
// caller's loop still goes on to the next chart.
void ExpectCrisp(const Pictures& p, const char* chart) {
  SCOPED_TRACE(chart);
  ASSERT_EQ(p.scaled.width(), p.plain.width() * kScale);
  const std::vector<bool> text = TextArea(p.plain, p.withoutText);
  int textPixels = 0;
  int detailedBlocks = 0;
  for (int y = 0; y < p.plain.height(); ++y) {
    for (int x = 0; x < p.plain.width(); ++x) {
      // The four scaled pixels of one box pixel: (10, 4) covers (20, 8), (21, 8), (20, 9) and (21,
      // 9). The literal 2s must change along with kScale.
      const Rgb a = p.scaled.pixel(2 * x, 2 * y);
      const Rgb b = p.scaled.pixel(2 * x + 1, 2 * y);
      const Rgb c = p.scaled.pixel(2 * x, 2 * y + 1);
      const Rgb d = p.scaled.pixel(2 * x + 1, 2 * y + 1);
      if (text[static_cast<std::size_t>(y * p.plain.width() + x)]) {
        ++textPixels;
        // Adds 1 when the four pixels are not all alike; a text that was merely enlarged would add
        // nothing.
        detailedBlocks += !(a == b && b == c && c == d);
        continue;
      }
      const Rgb expected = p.plain.pixel(x, y);
      ASSERT_TRUE(a == expected && b == expected && c == expected && d == expected)
          << "box pixel " << x << ", " << y;
    }
  }
  // Without texts the next check would have nothing to measure.
  ASSERT_GT(textPixels, 0) << "the chart has texts";
  // The share is low because the margin and the insides of strokes are uniform blocks even in
  // sharp text. With 400 text pixels the limit is 20, so at least 21 blocks must show detail.
  EXPECT_GT(detailedBlocks, textPixels / 20) << "texts at full resolution, not enlarged";
}

// The callback may return a canvas that its next call destroys. Braced initialisers run left to
// right, so each image is stored before the next drawing starts.
Pictures DrawThrice(const std::function<const Canvas&(TextRasterizer*, int scale)>& draw) {
  QtTextRasterizer text;
  return {draw(&text, 1).image(), draw(nullptr, 1).image(), draw(&text, kScale).image()};
}

TEST(HiDpiCharts, ClarvelChartsAreCrispAtTwiceTheResolution) {
  using namespace organisation;
  auto org = std::make_unique<Organisation>();
  RandomSource source(3);
  StartClarvelJob(*org, OrganisationSettings{}, source);
  std::unique_ptr<OrganisationCharts> charts;
  const auto draw = [&](TextRasterizer* text, int scale) {
    // A new object for each picture, so nothing drawn at another scale or with other texts is left
    // over.
    charts = std::make_unique<OrganisationCharts>(text);
    charts->setScale(scale);
    charts->InitialScreen(Shape::Pyramid);
    // SimulatePeriod advances the organisation and uses up random numbers. Copying the start state
    // and reseeding here gives all three pictures the same three periods.
    Organisation copy = *org;
    RandomSource periods(4);
    for (int period = 0; period < 3; ++period) {
      SimulatePeriod(copy, periods);
      charts->UpdateCharts(copy);
    }
  };
  // The canvas is looked up through charts only after draw has run, because draw replaces the
  // object and a canvas reference taken earlier would dangle.
  for (const auto& [name, canvasOf] :
       std::vector<std::pair<const char*, std::function<const Canvas&()>>>{
           {"OrgMap", [&]() -> const Canvas& { return charts->OrgMap(); }},
           {"MFMap", [&]() -> const Canvas& { return charts->MFMap(); }},
           {"ScoreMap", [&]() -> const Canvas& { return charts->ScoreMap(); }}}) {
    ExpectCrisp(DrawThrice([&](TextRasterizer* text, int scale) -> const Canvas& {
                  draw(text, scale);
                  return canvasOf();
                }),
                name);
  }
}

TEST(HiDpiCharts, PerceptionChartsAreCrispAtTwiceTheResolution) {
  using namespace perception;
  auto state = std::make_unique<batch::BatchJobState>();
  RandomSource source(5);
  // Run once, outside draw, so every picture shows the same job's results.
  batch::RunBatchJob(*state, {0.4, SharesOf(PopulationDistribution::Skew)}, 50, source);
  std::unique_ptr<PerceptionCharts> charts;
  const auto draw = [&](TextRasterizer* text, int scale) {
    charts = std::make_unique<PerceptionCharts>(text);
    charts->setScale(scale);
    charts->DrawGraphPop(PopulationDistribution::Skew, PopulationDistribution::Skew);
    charts->ClearGraphPerception();
    charts->DrawPerceptionBars(*state);
    charts->ClearGraphProcess();
    for (std::uint8_t p = 1; p <= 5; ++p) {
      charts->PlotMeasure(kMeasureM, p, state->TotalM, state->Missing);
      charts->PlotMeasure(kMeasurePd, p, state->TotalPd, state->Missing);
      charts->PlotMeasure(kMeasureVar, p, state->TotalVar, state->Missing);
    }
  };
  // As with Clarvel's charts, the getters are called after draw; each call redraws all three
  // charts although one is compared.
  for (const auto& [name, canvasOf] :
       std::vector<std::pair<const char*, std::function<const Canvas&()>>>{
           {"GraphPop", [&]() -> const Canvas& { return charts->GraphPop(); }},
           {"GraphPerception", [&]() -> const Canvas& { return charts->GraphPerception(); }},
           {"GraphProcess", [&]() -> const Canvas& { return charts->GraphProcess(); }}}) {
    ExpectCrisp(DrawThrice([&](TextRasterizer* text, int scale) -> const Canvas& {
                  draw(text, scale);
                  return canvasOf();
                }),
                name);
  }
}

}  // namespace
}  // namespace ct
