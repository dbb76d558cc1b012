// A command-line set of jobs: every combination of a tool's settings, N jobs each, run as
// the run options say; and what it gave: each job's raw result, in job order, from which
// the reports compute their statistics.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/common/options.h"

namespace ct::cli {

template <class Settings>
struct JobSet {
  std::vector<Settings> combinations;  // in the order they are run and reported
  RunOptions run;
};

template <class Settings, class JobResult>
struct CombinationResults {
  Settings settings;
  std::vector<JobResult> jobs;  // in job order; default where another shard runs the job
};

template <class Settings, class JobResult>
struct JobSetResults {
  std::uint64_t seed = 0;
  std::vector<CombinationResults<Settings, JobResult>> combinations;
};

// The results of a tool's job sets, for the shared steps that take the tool's traits.
template <class Tool>
using ToolResults = JobSetResults<typename Tool::Settings, typename Tool::JobResult>;

}  // namespace ct::cli
