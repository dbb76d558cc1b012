// The steps of Tamsel2's job that touch only the job state: 1000 runs of 5 periods, each
// run's measures added into totals per group and period where the group recalled
// something, and the totals turned into averages at the end. The window's job and the
// command-line tool run the same steps; what they show in between is their own.
//
// A job, without what it shows:
//   StartJob (after reseeding the source)
//   repeat: StartRun;
//           repeat: NextPeriod; SimulatePeriod   until LastPeriodOfRun
//           AddRunToTotals                       until LastRunOfJob
//   AverageTotals; FlagCellsWithoutData
#pragma once

#include <cstdint>

#include "perception/model/job_state.h"

namespace ct::perception::batch {

inline constexpr std::int32_t kRunsPerJob = 1000;
inline constexpr std::int32_t kPeriodsPerBatchRun = kPeriodsPerRun;

// Once per job, after the caller has reseeded its random source: the settings from the
// OutRate item, RunNo back to 0, and the totals cleared.
void StartJob(JobState& state, int outRateItem);

// All totals and valid-run counts back to zero.
void ClearTotals(JobState& state);

// The next run begins: RunNo counts it, the period counter and the memory start afresh,
// and no period of the run is missing yet.
void StartRun(JobState& state);

// The next period of the run begins.
void NextPeriod(JobState& state);

bool LastPeriodOfRun(const JobState& state);
bool LastRunOfJob(const JobState& state);

// The run's measures go into the totals of every cell whose group recalled something in
// that period; one flag decides for all three measures of the cell.
void AddRunToTotals(JobState& state);

// Each total becomes the average over the runs that contributed to it; a cell no run
// contributed to averages 0.0.
void AverageTotals(JobState& state);

// After the averages: a cell is missing where no run contributed to it, so the chart
// leaves it out. This replaces the last run's flags.
void FlagCellsWithoutData(JobState& state);

}  // namespace ct::perception::batch
