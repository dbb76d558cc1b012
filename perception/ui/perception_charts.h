// The three charts of the perception windows, drawn onto their canvases from the job
// state: the population distribution members are drawn from, the perceived distributions
// of the ingroup and the outgroup after the current period, and the three measures M, Pd
// and Var over the periods of a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/ui/canvas.h"
#include "common/ui/chart_set.h"
#include "common/ui/text_rasterizer.h"
#include "perception/model/job_state.h"

namespace ct::perception {

// Which measure a process panel shows.
inline constexpr std::uint8_t kMeasureM = 1;
inline constexpr std::uint8_t kMeasurePd = 2;
inline constexpr std::uint8_t kMeasureVar = 3;

// Every panel's bars and axes stand on this row of its box.
inline constexpr int kChartBaseline = 180;
// A share of 1 would be 300 px tall: the charts have no vertical scale, so a share above
// kTallestShownShare (0.6) runs off the top of the box.
inline constexpr double kBarPixelsPerShare = 300.0;
inline constexpr double kTallestShownShare = kChartBaseline / kBarPixelsPerShare;

class PerceptionCharts : public ChartSet {
 public:
  explicit PerceptionCharts(TextRasterizer* text);

  Canvas& GraphPop() { return chart(kGraphPop); }
  Canvas& GraphPerception() { return chart(kGraphPerception); }
  Canvas& GraphProcess() { return chart(kGraphProcess); }
  const Canvas& GraphPop() const { return chart(kGraphPop); }
  const Canvas& GraphPerception() const { return chart(kGraphPerception); }
  const Canvas& GraphProcess() const { return chart(kGraphProcess); }

  // The population chart: the bars of one distribution, titled after the distribution
  // selected in the window (no title when none is).
  void DrawGraphPop(PopulationDistribution bars, std::optional<PopulationDistribution> selected);
  // The empty perception chart: both panels' axes, ticks and titles.
  void ClearGraphPerception();
  // The empty process chart: the three measures' axes and titles.
  void ClearGraphProcess();
  // The current period's perceived distributions as bars, teal ingroup, red outgroup.
  void DrawPerceptionBars(const JobState& state);
  // Both groups' points of one measure for one period, each joined to the same group's
  // point of the period before; a missing cell gets no point and breaks both lines.
  void PlotMeasure(std::uint8_t measure, std::uint8_t period,
                   const GroupPeriodTable<double>& values, const GroupPeriodTable<bool>& flags);
  // The current period on both charts; the process chart keeps the run's earlier points.
  void ShowPeriod(const JobState& state);

 private:
  // The charts in the set's order.
  static constexpr std::size_t kGraphPop = 0;
  static constexpr std::size_t kGraphPerception = 1;
  static constexpr std::size_t kGraphProcess = 2;
};

}  // namespace ct::perception
