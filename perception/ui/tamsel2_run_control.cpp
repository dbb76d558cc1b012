#include "perception/ui/tamsel2_run_control.h"

#include <algorithm>
#include <array>

#include "common/ui/decimal_text.h"
#include "perception/model/tamsel2_job.h"
#include "perception/ui/perception_layout.h"

namespace ct::perception {

Tamsel2RunControl::Tamsel2RunControl(WindowPort& window, Pause& pause, TextRasterizer* text,
                                     std::optional<std::uint64_t> seed, JobPacing pacing)
    : PerceptionRunControl(Tamsel2Layout(), window, pause, text, seed, pacing),
      state_(std::make_unique<batch::BatchJobState>()) {}

// The job handles no input, so the settings stay as they were at its start. Its first
// showing comes a display frame into the job, or at its end.
void Tamsel2RunControl::SetUpJob() {
  reseed();
  batch::StartBatchJob(*state_, settings(), batch::kRunsPerJob);
  pacer_.shown();
}

LessonActions Tamsel2RunControl::lessonActions() const {
  return kTamsel2Lesson;
}

// The screen shows at most one picture per display frame, so a period is drawn only when it
// will be shown: when a frame is due, at the end of a slice (unless the frame just showed the
// slice's last period), and the job's end. A step is a run: a slice to a step's end stops at
// the end of the run in hand.
JobProgress Tamsel2RunControl::RunSlice(SliceLimit limit) {
  bool lastPeriodShown = false;
  std::int64_t periods = limit.periods;
  if (limit.toStepEnd) {
    const std::int64_t leftInRun =
        state_->RunNo == 0 || LastPeriodOfRun(*state_) ? kPeriodsPerRun
                                                       : kPeriodsPerRun - state_->PeriodNo;
    periods = std::min(periods, leftInRun);
  }
  const bool ended = batch::AdvanceBatchJob(
      *state_, random_, periods, [this, &lastPeriodShown](const batch::BatchJobState& now) {
        lastPeriodShown = pacer_.frameDue();
        if (lastPeriodShown) ShowPeriod(now);
      });
  if (ended) {
    DrawPeriod(*state_);
    ShowAverages();
    PresentNow();
  } else if (!lastPeriodShown && state_->RunNo > 0) {  // an empty first slice shows nothing
    ShowPeriod(*state_);
  }
  return {ended, {}, 0, state_->RunNo > 0 && LastPeriodOfRun(*state_)};
}

// Tamsel2's window counts runs in Edit2 beside the periods in Edit1.
void Tamsel2RunControl::RepaintCounters() {
  PerceptionRunControl::RepaintCounters();
  window().repaintNow("Edit2");
}

void Tamsel2RunControl::ShowRunCounter(std::int32_t runNo) {
  window().setText("Edit2", DecimalText(runNo).view());
}

void Tamsel2RunControl::ShowPeriod(const batch::BatchJobState& state) {
  DrawPeriod(state);
  PresentNow();
}

// The counters, the period's perceived distributions, and the process chart with the
// run's periods so far: the same pixels as drawing each period of the run in turn onto the
// chart cleared at the run's start.
void Tamsel2RunControl::DrawPeriod(const batch::BatchJobState& state) {
  ShowRunCounter(state.RunNo);
  ShowPeriodCounter(state.PeriodNo);
  ClearGraphPerception();
  charts().DrawPerceptionBars(state);
  ClearGraphProcess();
  for (std::uint8_t period = 1; period <= state.PeriodNo; ++period) {
    charts().PlotMeasure(kMeasureM, period, state.MeasureM, state.Missing);
    charts().PlotMeasure(kMeasurePd, period, state.MeasurePd, state.Missing);
    charts().PlotMeasure(kMeasureVar, period, state.MeasureVar, state.Missing);
  }
}

// The last run's plot gives way to the averages over all runs, drawn as a run's points
// would be: joined wherever two neighbouring periods both have data.
void Tamsel2RunControl::ShowAverages() {
  ClearGraphProcess();
  const batch::BatchJobState& state = *state_;
  for (std::uint8_t period = 1; period <= kPeriodsPerRun; ++period) {
    charts().PlotMeasure(kMeasureM, period, state.TotalM, state.Missing);
    charts().PlotMeasure(kMeasurePd, period, state.TotalPd, state.Missing);
    charts().PlotMeasure(kMeasureVar, period, state.TotalVar, state.Missing);
  }
}

}  // namespace ct::perception
