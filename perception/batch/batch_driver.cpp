#include "perception/batch/batch_driver.h"

#include "perception/batch/batch_job.h"
#include "perception/ui/perception_window.h"

namespace ct::perception {

BatchDriver::BatchDriver(std::optional<std::uint64_t> seed) : seed_(seed) {}

void BatchDriver::RunSimulation(TForm1& form) {
  // One job state per job, on the stack: nothing is allocated while the job runs.
  batch::BatchJobState state;
  if (seed_) {
    random_.reseed(*seed_);
  } else {
    random_.reseedFromClock();
  }
  // The job handles no input, so the settings stay as they were at its start.
  batch::RunBatchJob(state, form.settings(), batch::kRunsPerJob, random_,
                     [&form](const batch::BatchJobState& done) { ShowPeriod(form, done); });
  ShowAverages(form, state);
  form.PresentNow();
  form.EndOfJob();
}

// Each period is drawn into the charts as soon as it is computed, but shown at most once
// per display frame: 5000 periods shown one by one would keep the user waiting for nothing.
// The process chart shows one run at a time.
void BatchDriver::ShowPeriod(TForm1& form, const batch::BatchJobState& state) {
  if (state.PeriodNo == 1) {
    form.ClearGraphProcess();
    form.ShowRunCounter(state.RunNo);
  }
  form.ShowPeriodCounter(state.PeriodNo);
  form.charts().ShowPeriod(state);
  form.PresentProgress();
}

// The last run's plot gives way to the averages over all runs, drawn as a run's points
// would be: joined wherever two neighbouring periods both have data.
void BatchDriver::ShowAverages(TForm1& form, const batch::BatchJobState& state) {
  form.ClearGraphProcess();
  PerceptionCharts& charts = form.charts();
  for (std::uint8_t period = 1; period <= kPeriodsPerRun; ++period) {
    charts.PlotMeasure(kMeasureM, period, state.TotalM, state.Missing);
    charts.PlotMeasure(kMeasurePd, period, state.TotalPd, state.Missing);
    charts.PlotMeasure(kMeasureVar, period, state.TotalVar, state.Missing);
  }
}

}  // namespace ct::perception
