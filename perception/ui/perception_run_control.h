// The run control Tamsel2 and Tamsel1 share: the window's creation, the population chart
// following DistPop, End, and a job behind Start that each program supplies. A job runs to
// its end inside Start's handler, pauses included, handling no input meanwhile; or, for a
// front end that can only show what is drawn once it returns to its event loop, Start only
// begins it and the front end advances it a slice at a time, with the same results. The
// window is driven through the interfaces a front end fills (window_port.h, busy_pause.h).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "common/random_source.h"
#include "common/ui/busy_pause.h"
#include "common/ui/frame_pacer.h"
#include "common/ui/run_control.h"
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

// How Start runs a job: to its end inside its handler, as the programs always did, or only
// begun there, for a front end that advances it slice by slice (AdvanceJob).
enum class JobPacing { WholeInStart, SlicedByFrontEnd };

// The run control's states.
enum class PerceptionState {
  Idle,     // the window waits for input; the settings may be changed
  Running,  // a job from Start to its end line; the window takes no input meanwhile
};

// The events and the states they lead to:
//
//   from     event                        to
//   Idle     Start                        Running: the job's start, then (whole in Start)
//                                         its slices until it ends, back to Idle
//   Running  a slice that ends the job    Idle, the end line in the log
//   Idle     DistPop                      Idle: the population chart for the item picked
//   Idle     End                          the window closed, the program ended
//
// While Running, a click does nothing: the desktop runs the job inside Start's handler, so
// input waits in the queue until the job has ended, and a page covers its window meanwhile.
class PerceptionRunControl : public RunControl {
 public:
  PerceptionRunControl(const WindowLayout& layout, WindowPort& window, Pause& pause,
                       TextRasterizer* text, std::optional<std::uint64_t> seed,
                       JobPacing pacing = JobPacing::WholeInStart);

  PerceptionState state() const { return state_; }

  // Handlers, named after the control and the event (End's is the shared BitBtn2Click).
  void FormCreate() override;
  void DistPopClick();
  void BitBtn1Click();

  // The whole job, from reading the settings to the end line in the log.
  void RunSimulation();
  // The job a slice at a time: StartJob, then AdvanceJob until it reports the end, making
  // each pause it asks for before the next call. A slice runs at most `periods` periods;
  // without a job in progress it reports the end at once.
  void StartJob();
  JobProgress AdvanceJob(std::int64_t periods);

  // The window's drawing methods.
  void DrawGraphPop(PopulationDistribution distribution);
  void ClearGraphPerception();
  void ClearGraphProcess();

  PerceptionCharts& charts() { return charts_; }
  // What the radio groups stand for now.
  PerceptionSettings settings() const;

 protected:
  // The program's own job: its start, and its next slice, ended or not; the end line and
  // the state are the run control's.
  virtual void SetUpJob() = 0;
  virtual JobProgress RunSlice(std::int64_t periods) = 0;

  void reseed();
  void ShowPeriodCounter(std::int32_t periodNo);
  // Puts the job's charts and counters on the screen now.
  void PresentNow();
  // The counters repainted with the charts: the period counter, and any other the program's
  // window has.
  virtual void RepaintCounters();

  RandomSource random_;
  FramePacer pacer_;

 private:
  void dispatch(const WindowEvent& event) override;
  // The one place a state is entered. Neither state changes a control: the window looks the
  // same during a job as before it.
  void enter(PerceptionState state) { state_ = state; }
  std::optional<PopulationDistribution> selectedDistribution() const;

  Pause& pause_;
  PerceptionCharts charts_;
  std::optional<std::uint64_t> seed_;
  JobPacing pacing_;
  PerceptionState state_ = PerceptionState::Idle;
};

}  // namespace ct::perception
