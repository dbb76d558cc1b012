// Tamsel2's whole job: runs of 5 periods, each run's measures added into the totals, and at
// the end the totals averaged and the cells without data flagged. The window, the
// command-line tool, the benchmarks and the tests all run jobs through this one loop. It
// can be advanced a number of periods at a time and resumed, with the same results, so a
// front end that must return to its event loop can show the job's progress.
#pragma once

#include <cassert>
#include <cstdint>
#include <limits>

#include "common/no_observer.h"
#include "common/uniform_source.h"
#include "perception/model/period.h"
#include "perception/model/run.h"
#include "perception/model/tamsel2_job_state.h"
#include "perception/model/tamsel2_steps.h"

namespace ct::perception::batch {

inline constexpr std::int64_t kWholeJob = std::numeric_limits<std::int64_t>::max();

// Runs up to `periods` more periods of a job begun with StartBatchJob, and returns true once the
// job has ended. periodDone(state) is called after each period, before the run's measures
// go into the totals; RunNo and PeriodNo then name the period just computed.
template <UniformSource Source, class Observer = NoObserver>
bool AdvanceBatchJob(BatchJobState& state, Source& source, std::int64_t periods,
                     Observer&& periodDone = {}) {
  assert(state.Runs >= 1);
  for (std::int64_t n = 0; n < periods && !state.Ended; ++n) {
    if (state.RunNo == 0 || LastPeriodOfRun(state)) StartRun(state);
    NextPeriod(state);
    SimulatePeriod(state, source);
    periodDone(static_cast<const BatchJobState&>(state));
    if (LastPeriodOfRun(state)) {
      AddRunToTotals(state);
      if (LastRunOfJob(state)) {
        AverageTotals(state);
        FlagCellsWithoutData(state);
        state.Ended = true;
      }
    }
  }
  return state.Ended;
}

// A whole job from its start, after the caller has seeded the source.
template <UniformSource Source, class Observer = NoObserver>
void RunBatchJob(BatchJobState& state, const PerceptionSettings& settings, std::int32_t runs,
                 Source& source, Observer&& periodDone = {}) {
  StartBatchJob(state, settings, runs);
  AdvanceBatchJob(state, source, kWholeJob, periodDone);
}

}  // namespace ct::perception::batch
