#include "perception/single/single_run_driver.h"

#include <utility>

#include "perception/model/period.h"
#include "perception/model/run.h"
#include "perception/model/settings.h"
#include "perception/ui/perception_window.h"

namespace ct::perception {

SingleRunDriver::SingleRunDriver(std::function<void()> periodDelay,
                                 std::optional<std::uint64_t> seed)
    : periodDelay_(std::move(periodDelay)), seed_(seed) {}

void SingleRunDriver::RunSimulation(TForm1& form) {
  // One job state per job, on the stack: nothing is allocated while the job runs.
  JobState state;
  StartJob(form, state);
  do {
    NextPeriod(form, state);
    SimulatePeriod(state, random_);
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
  // The job handles no input, so the settings stay as they were at its start.
  ReadSettings(state, form.settings());
  StartRun(state);
}

void SingleRunDriver::NextPeriod(TForm1& form, JobState& state) {
  ct::perception::NextPeriod(state);
  form.ShowPeriodCounter(state.PeriodNo);
}

}  // namespace ct::perception
