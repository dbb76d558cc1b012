#include "perception/batch/tamsel2_run_control.h"

#include "perception/batch/batch_job.h"
#include "perception/ui/perception_layout.h"

namespace ct::perception {

Tamsel2RunControl::Tamsel2RunControl(WindowPort& window, Pause& pause, TextRasterizer* text,
                                     std::optional<std::uint64_t> seed)
    : PerceptionRunControl(Tamsel2Layout(), window, pause, text, seed),
      state_(std::make_unique<batch::BatchJobState>()) {}

// The job handles no input, so the settings stay as they were at its start. Its first
// showing comes a display frame into the job, or at its end.
void Tamsel2RunControl::StartJob() {
  reseed();
  batch::StartBatchJob(*state_, settings(), batch::kRunsPerJob);
  pacer_.shown();
  running_ = true;
}

// The screen shows at most one picture per display frame, so a period is drawn only when it
// will be shown: when a frame is due, at the end of a slice (unless the frame just showed the
// slice's last period), and the job's end.
JobProgress Tamsel2RunControl::AdvanceJob(std::int64_t periods) {
  if (!running_) return {true, {}};
  bool lastPeriodShown = false;
  const bool ended = batch::AdvanceBatchJob(
      *state_, random_, periods, [this, &lastPeriodShown](const batch::BatchJobState& now) {
        lastPeriodShown = pacer_.frameDue();
        if (lastPeriodShown) ShowPeriod(now);
      });
  if (ended) {
    running_ = false;
    DrawPeriod(*state_);
    ShowAverages();
    PresentNow();
    EndOfJob();
  } else if (!lastPeriodShown && state_->RunNo > 0) {  // an empty first slice shows nothing
    ShowPeriod(*state_);
  }
  return {ended, {}};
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
