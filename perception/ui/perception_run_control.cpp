#include "perception/ui/perception_run_control.h"

#include <array>
#include <cstddef>

#include "common/ui/decimal_text.h"
#include "perception/ui/chart_sizes.h"
#include "perception/ui/perception_layout.h"

namespace ct::perception {

static_assert(EveryTakenEventFindsARow(kPerceptionTransitions,
                                       static_cast<std::size_t>(PerceptionState::Held) + 1,
                                       PerceptionGuard::Always),
              "every event a state takes ends in a row without a guard");

// A job's slices are taken wherever it is going on, and nowhere else.
static_assert(
    [] {
      for (const PerceptionState state :
           {PerceptionState::Idle, PerceptionState::Running, PerceptionState::Stepping,
            PerceptionState::Held}) {
        const bool going = state == PerceptionState::Running || state == PerceptionState::Stepping;
        if (Takes(kPerceptionTransitions, state, Advance()) != going) return false;
      }
      return true;
    }(),
    "a slice is taken while a job runs or steps, never while it is held or none is begun");

const std::array<EventHandler<PerceptionRunControl>, 4> PerceptionRunControl::kHandlers{{
    {Click("BitBtn1"), &PerceptionRunControl::BitBtn1Click},
    {Click("BitBtn2"), &PerceptionRunControl::BitBtn2Click},
    {Click("DistPop"), &PerceptionRunControl::DistPopClick},
    {StepPressed(), &PerceptionRunControl::StepClick},
}};

bool PerceptionRunControl::takes(const WindowEvent& event) const {
  return Takes(kPerceptionTransitions, state_, event);
}

PerceptionRunControl::PerceptionRunControl(const WindowLayout& layout, WindowPort& window,
                                           Pause& pause, TextRasterizer* text,
                                           std::optional<std::uint64_t> seed, JobPacing pacing)
    : RunControl(layout, window, charts_),
      pause_(pause),
      charts_(text),
      seed_(seed),
      pacing_(pacing) {
  setWindowSize(layout.outer.width, layout.outer.height);
}

// Run whole, the job Start began has its slices at once, inside Start's handler, each
// followed by the pause it asks for; so has a job a Continue goes on with.
void PerceptionRunControl::dispatch(const WindowEvent& event) {
  take(event);
  while (runsWholeHere()) {
    take(Advance(kAllPeriods));
    if (!lastSlice_.pause.empty()) pause_.wait(lastSlice_.pause);
  }
}

bool PerceptionRunControl::runsWholeHere() const {
  return pacing_ == JobPacing::WholeInStart && state_ == PerceptionState::Running &&
         pace() == kOwnPace;
}

void PerceptionRunControl::take(const WindowEvent& event) {
  if (!Takes(kPerceptionTransitions, state_, event)) return;
  if (event.kind == WindowEvent::Kind::Advance) {
    AdvanceJob(event.periods);
  } else if (event.kind == WindowEvent::Kind::Pace) {
    PaceClick(event.milliseconds);
  } else {
    RunHandler(*this, kHandlers, event);
  }
  const PerceptionTransition& row = *Chosen(kPerceptionTransitions, state_, event,
                                            [this](PerceptionGuard guard) { return holds(guard); });
  if (row.to) enter(*row.to);
  if (row.endsJob) EndOfJob();
}

bool PerceptionRunControl::holds(PerceptionGuard guard) const {
  switch (guard) {
    case PerceptionGuard::Always:
      return true;
    case PerceptionGuard::JobEnded:
      return lastSlice_.ended;
    case PerceptionGuard::StepEnded:
      return lastSlice_.stepEnded;
  }
  return false;
}

// The charts are drawn once here, when the window is made; the paint boxes keep what was
// drawn last, so a repaint of the window shows the charts as they stand instead of wiping
// a job's result.
void PerceptionRunControl::FormCreate() {
  charts_.GraphPop().setSize(kGraphPopWidth, kGraphPopHeight);
  if (const std::optional<PopulationDistribution> selected = selectedDistribution())
    DrawGraphPop(*selected);
  charts_.GraphPerception().setSize(kGraphPerceptionWidth, kGraphPerceptionHeight);
  ClearGraphPerception();
  charts_.GraphProcess().setSize(kGraphProcessWidth, kGraphProcessHeight);
  ClearGraphProcess();
  repaintCharts();
}

void PerceptionRunControl::DistPopClick() {
  if (const std::optional<PopulationDistribution> selected = selectedDistribution())
    DrawGraphPop(*selected);
  window().repaintNow("GraphPop");
}

// The job reads the settings as the radio items stand now; its slices follow.
void PerceptionRunControl::BitBtn1Click() {
  SetUpJob();
  lastSlice_ = {};
}

// A Step from no job begins one as Start does; within a job, it only changes the state.
void PerceptionRunControl::StepClick() {
  if (state_ == PerceptionState::Idle) BitBtn1Click();
}

void PerceptionRunControl::PaceClick(int milliseconds) {
  PacePicked(milliseconds);
}

void PerceptionRunControl::AdvanceJob(std::int64_t periods) {
  const bool toStepEnd = state_ == PerceptionState::Stepping || pace() != kOwnPace;
  lastSlice_ = RunSlice({periods, toStepEnd});
  // At a teaching pace the step just ended is held by the clock instead of counted, and a
  // step a Step holds at waits for nothing.
  if (lastSlice_.stepEnded && pace() != kOwnPace) {
    lastSlice_.pause = {};
    lastSlice_.pacedWait = pace();
  }
}

// The bars follow the distribution given, the title the one selected in DistPop.
void PerceptionRunControl::DrawGraphPop(PopulationDistribution distribution) {
  charts_.DrawGraphPop(distribution, selectedDistribution());
}

void PerceptionRunControl::ClearGraphPerception() {
  charts_.ClearGraphPerception();
}

void PerceptionRunControl::ClearGraphProcess() {
  charts_.ClearGraphProcess();
}

PerceptionSettings PerceptionRunControl::settings() const {
  return {kOutRateShares[static_cast<std::size_t>(window().itemIndex("OutRate"))],
          kDistPopDistributions[static_cast<std::size_t>(window().itemIndex("DistPop"))]};
}

void PerceptionRunControl::reseed() {
  random_.reseedForJob(seed_);
}

// A counter's new text is set at once; it reaches the screen with the charts.
void PerceptionRunControl::ShowPeriodCounter(std::int32_t periodNo) {
  window().setText("Edit1", DecimalText(periodNo).view());
}

// The job handles no window messages, so nothing would reach the screen without these
// explicit repaints.
void PerceptionRunControl::PresentNow() {
  window().repaintNow("GraphPerception");
  window().repaintNow("GraphProcess");
  RepaintCounters();
  pacer_.shown();
}

void PerceptionRunControl::RepaintCounters() {
  window().repaintNow("Edit1");
}

std::optional<PopulationDistribution> PerceptionRunControl::selectedDistribution() const {
  const int item = window().itemIndex("DistPop");
  if (item < 0 || item >= static_cast<int>(kDistPopDistributions.size())) return std::nullopt;
  return kDistPopDistributions[static_cast<std::size_t>(item)];
}

}  // namespace ct::perception
