// The run control Tamsel2 and Tamsel1 share: the window's creation, the population chart
// following DistPop, End, and a job behind Start that each program supplies. A job runs to
// its end inside Start's handler, pauses included, handling no input meanwhile; or, for a
// front end that can only show what is drawn once it returns to its event loop, Start only
// begins it and the front end advances it a slice at a time, with the same results. The
// window is driven through the interfaces a front end fills (window_port.h, busy_pause.h).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "common/random_source.h"
#include "common/ui/busy_pause.h"
#include "common/ui/frame_pacer.h"
#include "common/ui/lesson.h"
#include "common/ui/run_control.h"
#include "common/ui/text_rasterizer.h"
#include "common/ui/transitions.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"
#include "perception/model/population_distributions.h"
#include "perception/model/settings.h"
#include "perception/ui/perception_charts.h"

namespace ct::perception {

// Where a job stands after a slice: ended, or going on after the pause it asks for, counted
// (the program's own) or, at a teaching pace, by the clock; and whether it ended a step (one
// period of Tamsel1, one run of Tamsel2), after which a Step holds the job.
struct JobProgress {
  bool ended = false;
  PauseSteps pause;     // empty: go on at once
  int pacedWait = 0;    // milliseconds by the clock before the next slice, at a teaching pace
  bool stepEnded = false;
};

// At most this many periods, and, where `toStepEnd`, none past the end of the step in hand.
struct SliceLimit {
  std::int64_t periods = 0;
  bool toStepEnd = false;
};

inline constexpr std::int64_t kAllPeriods = std::numeric_limits<std::int64_t>::max();

// How Start runs a job: to its end inside its handler, as the programs always did, or only
// begun there, for a front end that advances it slice by slice (Advance events). A job held,
// stepped or at a teaching pace always goes slice by slice: a front end that runs jobs whole
// advances such a job as the other does.
enum class JobPacing { WholeInStart, SlicedByFrontEnd };

// The run control's states.
enum class PerceptionState {
  Idle,      // the window waits for input; the settings may be changed
  Running,   // a job from Start to its end line; the window takes no input meanwhile
  Stepping,  // the same, until the step in hand has ended: then the job holds
  Held,      // a job between two slices, waiting for a Continue or a Step
};

// What a transition asks of the job once the event's handler has run.
enum class PerceptionGuard {
  Always,
  JobEnded,   // the job's last slice has ended it
  StepEnded,  // the last slice ended a step: a period of Tamsel1, a run of Tamsel2
};

using PerceptionTransition = Transition<PerceptionState, PerceptionGuard>;

// The events, the states they lead to, and which of them end the job. Start begins a job
// (BitBtn1Click), which then runs slice by slice (AdvanceJob) until a slice ends it: run
// whole, its slices follow at once inside Start's handler, each after the pause the one
// before asked for; for a front end that advances the job, each slice is an Advance event
// of its own. A distribution picked redraws the population chart (DistPopClick). While a job
// is in progress no click is taken: the desktop runs the job inside Start's handler, so input
// waits in the queue until the job has ended, and a page covers its window meanwhile. Beside
// the window, a Hold stops the job between two slices and a Continue goes on with it; a Step
// runs the job to the end of its next step and holds it there, and begins a job as Start does
// where none is in progress (StepClick); a pace picked acts from the next slice on, in every
// state (PaceClick).
// clang-format off
inline constexpr auto kPerceptionTransitions = [] {
  using enum PerceptionState;
  using enum PerceptionGuard;
  constexpr StateSet<PerceptionState> kEveryState{Idle, Running, Stepping, Held};
  return Transitions<PerceptionState, PerceptionGuard, 13>{{
      // from                  event               guard      to        ends the job
      {{Idle},                 Click("BitBtn1"),   Always,    Running},
      {{Running},              Advance(),          JobEnded,  Idle,     true},
      {{Running},              Advance(),          Always,    kStays},
      {{Stepping},             Advance(),          JobEnded,  Idle,     true},
      {{Stepping},             Advance(),          StepEnded, Held},
      {{Stepping},             Advance(),          Always,    kStays},
      {{Idle},                 Click("DistPop"),   Always,    kStays},
      {{Idle},                 Click("BitBtn2"),   Always,    kStays},
      {{Idle, Running, Held},  StepPressed(),      Always,    Stepping},
      {{Stepping},             StepPressed(),      Always,    kStays},
      {{Running, Stepping},    HoldPressed(),      Always,    Held},
      {{Held},                 ContinuePressed(),  Always,    Running},
      {kEveryState,            PacePicked(),       Always,    kStays},
  }};
}();
// clang-format on

class PerceptionRunControl : public RunControl {
 public:
  PerceptionRunControl(const WindowLayout& layout, WindowPort& window, Pause& pause,
                       TextRasterizer* text, std::optional<std::uint64_t> seed,
                       JobPacing pacing = JobPacing::WholeInStart);

  PerceptionState state() const { return state_; }
  // A job is in progress: begun, and not yet ended (running, stepping or held).
  bool jobInProgress() const { return state_ != PerceptionState::Idle; }
  // A job a front end must advance now: in progress and not held.
  bool jobToAdvance() const {
    return state_ == PerceptionState::Running || state_ == PerceptionState::Stepping;
  }
  bool takes(const WindowEvent& event) const override;
  // Where the job stands after its last slice: ended (or none begun), or going on after the
  // pause it asks for. A front end that advances the job reads it after each Advance.
  const JobProgress& jobProgress() const { return lastSlice_; }

  // The window's creation: the population chart of the distribution picked, and the other
  // charts empty.
  void FormCreate() override;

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
  virtual JobProgress RunSlice(SliceLimit limit) = 0;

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
  // The window's clicks and their handlers; a slice's handler is AdvanceJob.
  static const std::array<EventHandler<PerceptionRunControl>, 4> kHandlers;

  void dispatch(const WindowEvent& event) override;
  // The event as the transitions say: its handler, then the state its row enters.
  void take(const WindowEvent& event);
  bool holds(PerceptionGuard guard) const;
  // The one place a state is entered. No state changes a control: the window looks the same
  // during a job as before it.
  void enter(PerceptionState state) { state_ = state; }

  // Handlers, named after the control and the event (End's is the shared BitBtn2Click).
  void DistPopClick();
  void BitBtn1Click();
  void StepClick();
  void PaceClick(int milliseconds);
  // At most `periods` more periods of the job in progress; none past the step in hand where
  // the job is stepped or at a teaching pace.
  void AdvanceJob(std::int64_t periods);
  // The slices follow at once, inside the event that began the job or went on with it: a job
  // run whole at the program's own pace.
  bool runsWholeHere() const;

  std::optional<PopulationDistribution> selectedDistribution() const;

  Pause& pause_;
  PerceptionCharts charts_;
  std::optional<std::uint64_t> seed_;
  JobPacing pacing_;
  PerceptionState state_ = PerceptionState::Idle;
  JobProgress lastSlice_{true, {}};  // no job yet: as after one that ended
};

}  // namespace ct::perception
