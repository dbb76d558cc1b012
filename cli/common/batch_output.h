// Where a batch's results go once its jobs have run: a shard writes its partial result for
// the merge, a whole batch its report in the chosen format.
#pragma once

#include <vector>

#include "cli/common/atomic_output.h"
#include "cli/common/batch_results.h"
#include "cli/common/batch_tool.h"
#include "cli/common/partial_result.h"
#include "cli/common/run_options.h"

namespace ct::cli {

// jobs[c][j]: the result of job j of combination c; slots of other shards' jobs are unused.
template <class Settings, class JobResult>
void CommitBatchResults(const BatchTool<Settings, JobResult>& tool, const RunOptions& run,
                        const std::vector<Settings>& combinations,
                        std::vector<std::vector<JobResult>> jobs, AtomicOutput& output) {
  if (run.sharded) {
    output.Commit(PartialResultText(tool.program, run.shard,
                                    ShardBatch(run.seed, run.jobs, run.shard, combinations, jobs,
                                               tool.settingsToJson, tool.jobToJson)));
  } else {
    output.Commit(
        tool.formatResults(ResultsOf(run.seed, combinations, std::move(jobs)), run.format));
  }
}

}  // namespace ct::cli
