// The run control Tamsel2 and Tamsel1 share: the window's creation, the population chart
// following DistPop, End, and a job behind Start that each program supplies. A job runs to
// its end inside Start's handler, pauses included, handling no input meanwhile; it can also
// be advanced a slice at a time, with the same results, by a front end that can only show
// what is drawn once it returns to its event loop. The window is driven through the
// interfaces a front end fills (window_port.h, busy_pause.h).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "common/random_source.h"
#include "common/ui/busy_pause.h"
#include "common/ui/canvas.h"
#include "common/ui/frame_pacer.h"
#include "common/ui/text_rasterizer.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"
#include "perception/model/population_distributions.h"
#include "perception/model/settings.h"
#include "perception/ui/perception_charts.h"

namespace ct::perception {

// Where a job stands after a slice: ended, or going on after the pause it asks for.
struct JobProgress {
  bool ended = false;
  PauseSteps pause;  // empty: go on at once
};

inline constexpr std::int64_t kAllPeriods = std::numeric_limits<std::int64_t>::max();

class PerceptionRunControl {
 public:
  PerceptionRunControl(const WindowLayout& layout, WindowPort& window, Pause& pause,
                       TextRasterizer* text, std::optional<std::uint64_t> seed);
  virtual ~PerceptionRunControl() = default;
  PerceptionRunControl(const PerceptionRunControl&) = delete;
  PerceptionRunControl& operator=(const PerceptionRunControl&) = delete;

  // Handlers, named after the control and the event.
  void FormCreate();
  void DistPopClick();
  void BitBtn1Click();
  void BitBtn2Click();

  // The whole job, from reading the settings to the end line in the log.
  void RunSimulation();
  // The job a slice at a time: StartJob, then AdvanceJob until it reports the end, making
  // each pause it asks for before the next call. A slice runs at most `periods` periods.
  virtual void StartJob() = 0;
  virtual JobProgress AdvanceJob(std::int64_t periods) = 0;

  // The window's drawing methods.
  void DrawGraphPop(PopulationDistribution distribution);
  void ClearGraphPerception();
  void ClearGraphProcess();
  void EndOfJob();

  // The window's current outer size; the charts' clearing rectangle reaches to it.
  void setWindowSize(int outerWidth, int outerHeight);
  // Device pixels per box pixel of the screen that shows the window's charts.
  void setScale(int scale) { charts_.setScale(scale); }
  // The picture a paint box shows; null for a name that is not a paint box.
  const Canvas* canvas(std::string_view paintBox) const;
  PerceptionCharts& charts() { return charts_; }
  // What the radio groups stand for now.
  PerceptionSettings settings() const;

 protected:
  void reseed();
  void ShowPeriodCounter(std::int32_t periodNo);
  // Run counter in Edit2, where the window has one (Tamsel2).
  void ShowRunCounter(std::int32_t runNo);
  // Puts the job's charts and counters on the screen now.
  void PresentNow();

  RandomSource random_;
  FramePacer pacer_;

 private:
  std::optional<PopulationDistribution> selectedDistribution() const;

  WindowPort& window_;
  Pause& pause_;
  PerceptionCharts charts_;
  std::optional<std::uint64_t> seed_;
  bool hasRunCounter_;
};

}  // namespace ct::perception
