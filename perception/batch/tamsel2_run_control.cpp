#include "perception/batch/tamsel2_run_control.h"

#include "perception/batch/batch_job.h"
#include "perception/ui/perception_layout.h"

namespace ct::perception {

Tamsel2RunControl::Tamsel2RunControl(WindowPort& window, Pause& pause, TextRasterizer* text,
                                     std::optional<std::uint64_t> seed)
    : PerceptionRunControl(Tamsel2Layout(), window, pause, text, seed),
      state_(std::make_unique<batch::BatchJobState>()) {}

// The job handles no input, so the settings stay as they were at its start.
void Tamsel2RunControl::StartJob() {
  reseed();
  batch::StartJob(*state_, settings(), batch::kRunsPerJob);
  pacer_.reset();
  running_ = true;
}

JobProgress Tamsel2RunControl::AdvanceJob(std::int64_t periods) {
  if (!running_) return {true, {}};
  const bool ended = batch::AdvanceBatchJob(
      *state_, random_, periods, [this](const batch::BatchJobState& now) { ShowPeriod(now); });
  if (ended) {
    running_ = false;
    ShowAverages();
    PresentNow();
    EndOfJob();
  } else {
    PresentNow();
  }
  return {ended, {}};
}

// The process chart shows one run at a time.
void Tamsel2RunControl::ShowPeriod(const batch::BatchJobState& state) {
  if (state.PeriodNo == 1) {
    ClearGraphProcess();
    ShowRunCounter(state.RunNo);
  }
  ShowPeriodCounter(state.PeriodNo);
  charts().ShowPeriod(state);
  PresentProgress();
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
