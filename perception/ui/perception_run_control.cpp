#include "perception/ui/perception_run_control.h"

#include <array>
#include <cstddef>

#include "common/ui/decimal_text.h"
#include "perception/ui/chart_sizes.h"
#include "perception/ui/perception_layout.h"

namespace ct::perception {

namespace {

// The window's events and their handlers.
constexpr std::array<EventHandler<PerceptionRunControl>, 3> kHandlers{{
    {Click("BitBtn1"), &PerceptionRunControl::BitBtn1Click},
    {Click("BitBtn2"), &PerceptionRunControl::BitBtn2Click},
    {Click("DistPop"), &PerceptionRunControl::DistPopClick},
}};

}  // namespace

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

void PerceptionRunControl::dispatch(const WindowEvent& event) {
  if (state_ == PerceptionState::Idle) RunHandler(*this, kHandlers, event);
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

void PerceptionRunControl::BitBtn1Click() {
  if (pacing_ == JobPacing::SlicedByFrontEnd) {
    StartJob();
  } else {
    RunSimulation();
  }
}

void PerceptionRunControl::RunSimulation() {
  StartJob();
  for (;;) {
    const JobProgress progress = AdvanceJob(kAllPeriods);
    if (!progress.pause.empty()) pause_.wait(progress.pause);
    if (progress.ended) return;
  }
}

// A job begun in the middle of another starts afresh.
void PerceptionRunControl::StartJob() {
  SetUpJob();
  enter(PerceptionState::Running);
}

JobProgress PerceptionRunControl::AdvanceJob(std::int64_t periods) {
  if (state_ != PerceptionState::Running) return {true, {}};
  const JobProgress progress = RunSlice(periods);
  if (progress.ended) {
    enter(PerceptionState::Idle);
    EndOfJob();
  }
  return progress;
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
