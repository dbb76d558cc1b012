// The steps of Tamsel2's job that touch only the job state: runs of 5 periods, each run's
// measures added into totals per group and period where the group recalled something,
// and the totals turned into averages at the end. The whole job runs them in one loop
// (tamsel2_job.h); what the window shows in between is its own.
#pragma once

#include <cstdint>

#include "perception/model/settings.h"
#include "perception/model/tamsel2_job_state.h"

namespace ct::perception::batch {

// Once per job, after the caller has reseeded its random source: the settings, the number
// of runs, RunNo back to 0 and the totals cleared.
void StartBatchJob(BatchJobState& state, const PerceptionSettings& settings,
                   std::int32_t runs = kRunsPerJob);

// All totals and valid-run counts back to zero.
void ClearTotals(BatchJobState& state);

// The next run begins: RunNo counts it, and the model's run starts afresh.
void StartRun(BatchJobState& state);

bool LastRunOfJob(const BatchJobState& state);

// The run's measures go into the totals of every cell whose group recalled something in
// that period; one flag decides for all three measures of the cell.
void AddRunToTotals(BatchJobState& state);

// Each total becomes the average over the runs that contributed to it; a cell no run
// contributed to averages 0.0.
void AverageTotals(BatchJobState& state);

// After the averages: a cell is missing where no run contributed to it, so the chart
// leaves it out. This replaces the last run's flags.
void FlagCellsWithoutData(BatchJobState& state);

}  // namespace ct::perception::batch
