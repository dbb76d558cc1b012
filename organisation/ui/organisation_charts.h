// The three charts of the Clarvel window, drawn onto their canvases from the organisation's
// state: the shape of the organisation, the male/female shares per level, and the mean
// score per level as a marker on a 0..100 axis. The charts draw; the window shows the
// pictures and changes the model.
#pragma once

#include <array>
#include <cstdint>

#include "common/ui/canvas.h"
#include "common/ui/text_rasterizer.h"
#include "organisation/model/organisation.h"

namespace ct::organisation {

inline constexpr int kChartWidth = 250;
inline constexpr int kChartHeight = 200;

class OrganisationCharts {
 public:
  explicit OrganisationCharts(TextRasterizer* text);

  Canvas& OrgMap() { return orgMap_; }
  Canvas& MFMap() { return mfMap_; }
  Canvas& ScoreMap() { return scoreMap_; }
  const Canvas& OrgMap() const { return orgMap_; }
  const Canvas& MFMap() const { return mfMap_; }
  const Canvas& ScoreMap() const { return scoreMap_; }

  // The main window's current outer size; the clearing rectangle reaches to it.
  void setWindowSize(int width, int height);
  // Device pixels per box pixel of the screen that shows the charts.
  void setScale(int scale);

  // All three charts in their initial state for the selected shape.
  void InitialScreen(Shape shape);
  void DrawOrgMap(Shape shape);
  // initial: cleared, titled, equal halves; otherwise the shares of the last period.
  void DrawMFMap(bool initial, const Organisation& org);
  void ClearScoreMap();
  void PlotMeanScores(const Organisation& org);
  // After each period: the current shares, then the markers.
  void UpdateCharts(const Organisation& org);

  const std::array<std::int32_t, kLevels + 1>& markX() const { return MarkX; }

 private:
  static int RowTop(int level) { return kChartHeight - 10 - 20 * level; }
  static int RowBottom(int level) { return kChartHeight + 10 - 20 * level; }
  void clear(Canvas& canvas) const;

  Canvas orgMap_;
  Canvas mfMap_;
  Canvas scoreMap_;
  int windowWidth_ = 642;
  int windowHeight_ = 559;
  std::array<std::int32_t, kLevels + 1> MarkX{};      // markers of this period
  std::array<std::int32_t, kLevels + 1> PrevMarkX{};  // markers to erase next period
};

}  // namespace ct::organisation
