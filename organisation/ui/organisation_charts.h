// The three charts of the Clarvel window, drawn onto their canvases from the organisation's
// state: the shape of the organisation, the male/female shares per level, and the mean
// score per level as a marker on a 0..100 axis. The charts draw; the window shows the
// pictures and changes the model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/ui/canvas.h"
#include "common/ui/chart_set.h"
#include "common/ui/text_rasterizer.h"
#include "organisation/model/organisation.h"

namespace ct::organisation {

inline constexpr int kChartWidth = 250;
inline constexpr int kChartHeight = 200;

class OrganisationCharts : public ChartSet {
 public:
  explicit OrganisationCharts(TextRasterizer* text);

  Canvas& OrgMap() { return chart(kOrgMap); }
  Canvas& MFMap() { return chart(kMFMap); }
  Canvas& ScoreMap() { return chart(kScoreMap); }
  const Canvas& OrgMap() const { return chart(kOrgMap); }
  const Canvas& MFMap() const { return chart(kMFMap); }
  const Canvas& ScoreMap() const { return chart(kScoreMap); }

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
  // The charts in the set's order.
  static constexpr std::size_t kOrgMap = 0;
  static constexpr std::size_t kMFMap = 1;
  static constexpr std::size_t kScoreMap = 2;

  static int RowTop(int level) { return kChartHeight - 10 - 20 * level; }
  static int RowBottom(int level) { return kChartHeight + 10 - 20 * level; }
  std::array<std::int32_t, kLevels + 1> MarkX{};      // markers of this period
  std::array<std::int32_t, kLevels + 1> PrevMarkX{};  // markers to erase next period
};

}  // namespace ct::organisation
