/*
 * Carries the bookkeeping of a job of many runs, all of it in the JobState passed in. Missing
 * decides which cells of a run enter the totals, and ValidRuns counts them, so that each cell is
 * later divided by its own number of runs. The steps do not check their order; the caller keeps
 * it.
 */
#include "perception/batch/batch_steps.h"

#include <cstddef>

#include "perception/model/settings.h"

namespace ct::perception::batch {

void StartJob(JobState& state, int outRateItem) {
  ReadSettings(state, outRateItem, JobVariant::Tamsel2Batch);
  ClearTotals(state);
}

void ClearTotals(JobState& state) {
  state.TotalM = {};
  state.TotalPd = {};
  state.TotalVar = {};
  state.ValidRuns = {};
}

void StartRun(JobState& state) {
  ++state.RunNo;
  state.PeriodNo = 0;
  state.MemoryCount = 0;
  // The measures keep the last run's values, so this flag alone tells AddRunToTotals which cells
  // count.
  state.Missing = {};
}

void NextPeriod(JobState& state) {
  ++state.PeriodNo;
}

bool LastPeriodOfRun(const JobState& state) {
  // Tests for equality, so it has to be asked after each NextPeriod; a counter already past the
  // end would not stop the loop.
  return state.PeriodNo == kPeriodsPerBatchRun;
}

bool LastRunOfJob(const JobState& state) {
  return state.RunNo == kRunsPerJob;
}

void AddRunToTotals(JobState& state) {
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerBatchRun; ++period) {
      if (state.Missing[group][period]) continue;
      state.TotalM[group][period] += state.MeasureM[group][period];
      state.TotalPd[group][period] += state.MeasurePd[group][period];
      state.TotalVar[group][period] += state.MeasureVar[group][period];
      ++state.ValidRuns[group][period];
    }
  }
}

void AverageTotals(JobState& state) {
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerBatchRun; ++period) {
      const std::int32_t runs = state.ValidRuns[group][period];
      if (runs > 0) {
        // Divides in place, so a second call would divide again: a total of 12.0 over 4 runs
        // becomes 3.0, then 0.75.
        state.TotalM[group][period] /= runs;
        state.TotalPd[group][period] /= runs;
        state.TotalVar[group][period] /= runs;
      } else {
        state.TotalM[group][period] = 0.0;
        state.TotalPd[group][period] = 0.0;
        state.TotalVar[group][period] = 0.0;
      }
    }
  }
}

void FlagCellsWithoutData(JobState& state) {
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerBatchRun; ++period) {
      state.Missing[group][period] = state.ValidRuns[group][period] <= 0;
    }
  }
}

}  // namespace ct::perception::batch
