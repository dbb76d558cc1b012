#include "perception/batch/batch_driver.h"

#include "perception/batch/batch_steps.h"
#include "perception/model/simulate_period.h"
#include "perception/ui/perception_window.h"

namespace ct::perception {

BatchDriver::BatchDriver(std::optional<std::uint64_t> seed) : seed_(seed) {}

void BatchDriver::RunSimulation(TForm1& form) {
  // One job state per job, on the stack: nothing is allocated while the job runs.
  JobState state;
  StartJob(form, state);
  // DistPop is read when members are drawn; the job handles no input, so it stays as
  // it was at the start.
  const int distPopItem = form.distPopItem();
  do {
    StartRun(form, state);
    do {
      NextPeriod(form, state);
      SimulatePeriod(state, distPopItem, random_);
      form.charts().ShowPeriod(state);
      // Every period is drawn into the charts, but shown at most once per display
      // frame: 5000 periods shown one by one would keep the user waiting for nothing.
      form.PresentProgress();
    } while (!batch::LastPeriodOfRun(state));
    batch::AddRunToTotals(state);
  } while (!batch::LastRunOfJob(state));
  batch::AverageTotals(state);
  ShowAverages(form, state);
  form.PresentNow();
  form.EndOfJob();
}

void BatchDriver::StartJob(TForm1& form, JobState& state) {
  if (seed_) {
    random_.reseed(*seed_);
  } else {
    random_.reseedFromClock();
  }
  batch::StartJob(state, form.outRateItem());
}

// The process chart shows one run at a time.
void BatchDriver::StartRun(TForm1& form, JobState& state) {
  form.ClearGraphProcess();
  batch::StartRun(state);
  form.ShowRunCounter(state.RunNo);
}

void BatchDriver::NextPeriod(TForm1& form, JobState& state) {
  batch::NextPeriod(state);
  form.ShowPeriodCounter(state.PeriodNo);
}

// The last run's plot gives way to the averages over all runs, drawn as a run's points
// would be: joined wherever two neighbouring periods both have data.
void BatchDriver::ShowAverages(TForm1& form, JobState& state) {
  form.ClearGraphProcess();
  batch::FlagCellsWithoutData(state);
  PerceptionCharts& charts = form.charts();
  for (std::uint8_t period = 1; period <= batch::kPeriodsPerBatchRun; ++period) {
    charts.PlotMeasure(kMeasureM, period, state.TotalM, state.Missing);
    charts.PlotMeasure(kMeasurePd, period, state.TotalPd, state.Missing);
    charts.PlotMeasure(kMeasureVar, period, state.TotalVar, state.Missing);
  }
}

}  // namespace ct::perception
