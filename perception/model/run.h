// A run of the perception model: periods 1 to PeriodsPerRun (5 in the standard settings) on
// one memory that starts empty. Both programs start their runs here: Tamsel2 each of its
// 1000, Tamsel1 its only one.
#pragma once

#include "perception/model/job_state.h"

namespace ct::perception {

// Period counter and memory start afresh, and no period of the run is missing yet.
inline void StartRun(JobState& state) {
  state.PeriodNo = 0;
  state.MemoryCount = 0;
  state.Missing = {};
}

inline void NextPeriod(JobState& state) {
  ++state.PeriodNo;
}

inline bool LastPeriodOfRun(const JobState& state) {
  return state.PeriodNo == state.PeriodsPerRun;
}

}  // namespace ct::perception
