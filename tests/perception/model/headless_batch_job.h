// A Tamsel2 job without a window, for the tests: 1000 runs of 5 periods, each run's
// measures added into the totals where the cell is not missing, the totals averaged at
// the end. It leaves the averages in TotalM, TotalPd and TotalVar and the flags of cells
// without data in Missing.
#pragma once

#include <cstddef>

#include "common/uniform_source.h"
#include "perception/model/job_state.h"
#include "perception/model/settings.h"
#include "perception/model/simulate_period.h"

namespace ct::perception::testing {

inline constexpr int kRunsPerJob = 1000;

template <ct::UniformSource Source>
void RunHeadlessBatchJob(JobState& state, int outRateItem, int distPopItem, Source& source) {
  ReadSettings(state, outRateItem, JobVariant::Tamsel2Batch);
  state.TotalM = {};
  state.TotalPd = {};
  state.TotalVar = {};
  state.ValidRuns = {};

  do {
    ++state.RunNo;
    state.PeriodNo = 0;
    state.MemoryCount = 0;
    state.Missing = {};
    do {
      ++state.PeriodNo;
      SimulatePeriod(state, distPopItem, source);
    } while (state.PeriodNo != kPeriodsPerRun);

    for (std::size_t group = 1; group <= kGroups; ++group) {
      for (std::size_t period = 1; period <= kPeriodsPerRun; ++period) {
        if (state.Missing[group][period]) continue;
        state.TotalM[group][period] += state.MeasureM[group][period];
        state.TotalPd[group][period] += state.MeasurePd[group][period];
        state.TotalVar[group][period] += state.MeasureVar[group][period];
        ++state.ValidRuns[group][period];
      }
    }
  } while (state.RunNo != kRunsPerJob);

  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerRun; ++period) {
      const int runs = state.ValidRuns[group][period];
      if (runs > 0) {
        state.TotalM[group][period] /= runs;
        state.TotalPd[group][period] /= runs;
        state.TotalVar[group][period] /= runs;
      } else {
        state.TotalM[group][period] = 0.0;
        state.TotalPd[group][period] = 0.0;
        state.TotalVar[group][period] = 0.0;
      }
      state.Missing[group][period] = runs <= 0;
    }
  }
}

}  // namespace ct::perception::testing
