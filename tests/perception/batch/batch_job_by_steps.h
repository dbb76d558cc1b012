// A whole Tamsel2 job run from the batch steps alone, with nothing shown: what the
// window's job must leave behind for the same settings and seed.
#pragma once

#include "common/uniform_source.h"
#include "perception/batch/batch_steps.h"
#include "perception/model/job_state.h"
#include "perception/model/simulate_period.h"

namespace ct::perception::testing {

template <ct::UniformSource Source>
void RunBatchJobBySteps(JobState& state, int outRateItem, int distPopItem, Source& source) {
  batch::StartJob(state, outRateItem);
  do {
    batch::StartRun(state);
    do {
      batch::NextPeriod(state);
      SimulatePeriod(state, distPopItem, source);
    } while (!batch::LastPeriodOfRun(state));
    batch::AddRunToTotals(state);
  } while (!batch::LastRunOfJob(state));
  batch::AverageTotals(state);
  batch::FlagCellsWithoutData(state);
}

}  // namespace ct::perception::testing
