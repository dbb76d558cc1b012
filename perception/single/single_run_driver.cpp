#include "perception/single/single_run_driver.h"

#include <utility>

#include "perception/model/settings.h"
#include "perception/model/simulate_period.h"
#include "perception/ui/perception_window.h"

namespace ct::perception {

SingleRunDriver::SingleRunDriver(std::function<void()> periodDelay,
                                 std::optional<std::uint64_t> seed)
    : periodDelay_(std::move(periodDelay)), seed_(seed) {}

void SingleRunDriver::RunSimulation(TForm1& form) {
  // One job state per job, on the stack: nothing is allocated while the job runs.
  JobState state;
  StartJob(form, state);
  // DistPop is read when members are drawn; the job handles no input, so it stays as
  // it was at the start.
  const int distPopItem = form.distPopItem();
  do {
    NextPeriod(form, state);
    SimulatePeriod(state, distPopItem, random_);
    form.charts().ShowPeriod(state);
    // The period must be on the screen for the whole pause that follows it.
    form.PresentNow();
    periodDelay_();
  } while (state.PeriodNo != kPeriodsPerSingleRun);
  form.EndOfJob();
}

// The process chart starts empty; the memory and the missing flags start afresh.
void SingleRunDriver::StartJob(TForm1& form, JobState& state) {
  form.ClearGraphProcess();
  if (seed_) {
    random_.reseed(*seed_);
  } else {
    random_.reseedFromClock();
  }
  ReadSettings(state, form.outRateItem(), JobVariant::Tamsel1SingleRun);
  state.PeriodNo = 0;
  state.MemoryCount = 0;
}

void SingleRunDriver::NextPeriod(TForm1& form, JobState& state) {
  ++state.PeriodNo;
  form.ShowPeriodCounter(state.PeriodNo);
}

}  // namespace ct::perception
