// One whole Tamsel2 job without a window: runs of 5 periods, each run's measures added
// into the totals, the totals averaged, on the very steps of Tamsel2's own job. What it
// returns is the job's raw result, from which the batch's statistics are computed.
#pragma once

#include <cstdint>

#include "cli/tamsel/tamsel_settings.h"
#include "perception/batch/batch_job_state.h"

namespace ct::cli::tamsel {

using ct::perception::GroupPeriodTable;

struct TamselJobResult {
  GroupPeriodTable<double> M{};  // the job's averages, by group 1..2 and period 1..5
  GroupPeriodTable<double> Pd{};
  GroupPeriodTable<double> Var{};
  GroupPeriodTable<std::int32_t> ValidRuns{};
};

// state is the worker's scratch job state, overwritten by the job.
TamselJobResult RunTamselJob(const TamselSettings& settings, std::uint64_t seed,
                             ct::perception::batch::BatchJobState& state);

}  // namespace ct::cli::tamsel
