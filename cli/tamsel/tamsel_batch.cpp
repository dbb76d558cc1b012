/*
 * Runs or merges a batch by handing one constant bundle of Tamsel2 conversion and report functions
 * to the shared batch code. A run holds its job results in memory and commits them together at the
 * end.
 */
#include "cli/tamsel/tamsel_batch.h"

#include "cli/common/atomic_output.h"
#include "cli/common/batch_merge.h"
#include "cli/common/batch_output.h"
#include "cli/common/batch_tool.h"
#include "cli/common/seed_report.h"
#include "cli/common/shard_jobs.h"
#include "cli/tamsel/tamsel_job.h"
#include "cli/tamsel/tamsel_job_record.h"
#include "cli/tamsel/tamsel_report.h"
#include "perception/batch/batch_job_state.h"

namespace ct::cli::tamsel {

namespace {

constexpr BatchTool<TamselSettings, TamselJobResult> kTamselTool{
    "tamsel-cli", SettingsToJson, SettingsFromJson, JobToJson, JobFromJson, FormatResults};

}  // namespace

void RunTamselBatch(const TamselBatchRequest& request) {
  const RunOptions& run = request.run;
  // Made before the jobs start, so that an output file that cannot be opened is reported before
  // the work is done.
  AtomicOutput output("--output", run.output);
  if (run.ReportsSeed()) ReportSeed(kTamselTool.program, run.seed);

  auto jobs = RunShardJobs<ct::perception::batch::BatchJobState, TamselJobResult>(
      static_cast<int>(request.combinations.size()), run.jobs, run.shard, run.seed, run.threads,
      "tamsel-cli jobs",
      [&](ct::perception::batch::BatchJobState& state, int combination, int, std::uint64_t seed) {
        // The job number goes unused because it is already mixed into seed. The state belongs to
        // one worker, so parallel calls share only the request, which they just read.
        return RunTamselJob(request.combinations[static_cast<std::size_t>(combination)], seed,
                            state);
      });

  // The table has a slot for every job of the batch; those of other shards hold default results,
  // and run.shard tells which are which.
  CommitBatchResults(kTamselTool, run, request.combinations, std::move(jobs), output);
}

void MergeTamselResults(const MergeOptions& options) {
  MergeBatchResults(kTamselTool, options);
}

}  // namespace ct::cli::tamsel
