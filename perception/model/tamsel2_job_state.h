// The state of one Tamsel2 job: the perception model's job state, plus the run counter and
// the totals of each measure over the runs, per group and period (replaced by the averages
// at the end of the job).
#pragma once

#include <cstdint>

#include "perception/model/job_state.h"
#include "perception/model/settings.h"

namespace ct::perception::batch {

inline constexpr std::int32_t kRunsPerJob = kRunsSetting.standard;

struct BatchJobState : JobState {
  std::int32_t Runs = kRunsPerJob;  // runs the job makes: 1000 in the window
  std::int32_t RunNo = 0;           // 0 before the first run, then 1 to Runs
  bool Ended = false;               // averages taken: nothing more to run

  GroupPeriodTable<double> TotalM{};
  GroupPeriodTable<double> TotalPd{};
  GroupPeriodTable<double> TotalVar{};
  GroupPeriodTable<std::int32_t> ValidRuns{};
};

}  // namespace ct::perception::batch
