/*
 * Accumulates each run's measures into per-cell sums and turns them into averages when the job
 * ends. StartBatchJob must come first; after that, each finished run is added once, while its
 * Missing flags still stand. Averaging overwrites the sums in place, so it may happen only once
 * per job, after the last run.
 */
#include "perception/model/tamsel2_steps.h"

#include <cstddef>

#include "perception/model/run.h"

namespace ct::perception::batch {

void StartBatchJob(BatchJobState& state, const PerceptionSettings& settings, std::int32_t runs) {
  ReadSettings(state, settings);
  state.Runs = runs;
  // PeriodNo keeps its old value here; AdvanceBatchJob starts the first run because RunNo is 0.
  state.RunNo = 0;
  state.Ended = false;
  ClearTotals(state);
}

void ClearTotals(BatchJobState& state) {
  state.TotalM = {};
  state.TotalPd = {};
  state.TotalVar = {};
  state.ValidRuns = {};
}

void StartRun(BatchJobState& state) {
  ++state.RunNo;
  // The qualified name picks the model's StartRun; unqualified, this overload would call itself
  // without end.
  ct::perception::StartRun(state);
}

bool LastRunOfJob(const BatchJobState& state) {
  return state.RunNo == state.Runs;
}

void AddRunToTotals(BatchJobState& state) {
  const auto periods = static_cast<std::size_t>(state.PeriodsPerRun);
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= periods; ++period) {
      // A missing cell still holds measures (M 0, Pd 1, Var 0) that would distort the average.
      if (state.Missing[group][period]) continue;
      state.TotalM[group][period] += state.MeasureM[group][period];
      state.TotalPd[group][period] += state.MeasurePd[group][period];
      state.TotalVar[group][period] += state.MeasureVar[group][period];
      ++state.ValidRuns[group][period];
    }
  }
}

void AverageTotals(BatchJobState& state) {
  const auto periods = static_cast<std::size_t>(state.PeriodsPerRun);
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= periods; ++period) {
      // The divisor is the cell's own count: with 1000 runs and 2 missing, it is 998.
      const std::int32_t runs = state.ValidRuns[group][period];
      if (runs > 0) {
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

void FlagCellsWithoutData(BatchJobState& state) {
  const auto periods = static_cast<std::size_t>(state.PeriodsPerRun);
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= periods; ++period) {
      // Averaging leaves ValidRuns unchanged, so the counts still tell which cells are empty.
      state.Missing[group][period] = state.ValidRuns[group][period] <= 0;
    }
  }
}

}  // namespace ct::perception::batch
