/*
 * Runs every combination's jobs on worker threads and commits the results, then the trajectories
 * if a series was asked for. Both outputs are set up before the first job starts. The workers
 * reach the trajectories through a table laid out beforehand, with a slot for each combination and
 * job.
 */
#include "cli/clarvel/clarvel_batch.h"

#include <optional>

#include "cli/clarvel/clarvel_job.h"
#include "cli/clarvel/clarvel_job_record.h"
#include "cli/clarvel/clarvel_report.h"
#include "cli/clarvel/clarvel_series.h"
#include "cli/common/atomic_output.h"
#include "cli/common/batch_merge.h"
#include "cli/common/batch_output.h"
#include "cli/common/batch_tool.h"
#include "cli/common/seed_report.h"
#include "cli/common/shard_jobs.h"
#include "organisation/model/organisation.h"

namespace ct::cli::clarvel {

namespace {

constexpr BatchTool<ClarvelSettings, ClarvelJobResult> kClarvelTool{
    "clarvel-cli", SettingsToJson, SettingsFromJson, JobToJson, JobFromJson, FormatResults};

// A job usually ends within a few dozen periods; room for that many records up front
// keeps the series from growing while most jobs run.
std::size_t ExpectedPeriods(double turnover) {
  // A turnover of 0.25 gives 16 + 48 = 64 records. The turnover must be above 0, or the quotient
  // has no valid whole number; a longer job simply lets its vector grow.
  return 16 + static_cast<std::size_t>(12.0 / turnover);
}

}  // namespace

void RunClarvelBatch(const ClarvelBatchRequest& request) {
  const RunOptions& run = request.run;
  AtomicOutput output("--output", run.output);
  std::optional<AtomicOutput> seriesOutput;
  if (!request.series.empty()) seriesOutput.emplace("--series", request.series);
  if (run.ReportsSeed()) ReportSeed(kClarvelTool.program, run.seed);

  // Sized in full before the run, since the workers take pointers into it and nothing may move the
  // slots while they write. It stays empty without a series.
  std::vector<ClarvelSeries> series;
  if (seriesOutput) {
    for (const ClarvelSettings& settings : request.combinations) {
      series.push_back(ClarvelSeries{settings, std::vector<std::vector<ClarvelPeriodRecord>>(
                                                   static_cast<std::size_t>(run.jobs))});
    }
  }
  const int combinations = static_cast<int>(request.combinations.size());
  auto jobs = RunShardJobs<ct::organisation::Organisation, ClarvelJobResult>(
      combinations, run.jobs, run.shard, run.seed, run.threads, "clarvel-cli jobs",
      [&](ct::organisation::Organisation& org, int combination, int job, std::uint64_t seed) {
        const ClarvelSettings& settings =
            request.combinations[static_cast<std::size_t>(combination)];
        // Stays null without a series, so no records are collected.
        std::vector<ClarvelPeriodRecord>* trajectory = nullptr;
        if (seriesOutput) {
          trajectory =
              &series[static_cast<std::size_t>(combination)].jobs[static_cast<std::size_t>(job)];
          trajectory->reserve(ExpectedPeriods(settings.leaveChance));
        }
        return RunClarvelJob(settings, seed, org, trajectory);
      });

  // The results go first: if committing them throws, the series is not committed.
  CommitBatchResults(kClarvelTool, run, request.combinations, std::move(jobs), output);
  if (seriesOutput) seriesOutput->Commit(SeriesText(run.seed, series));
}

// Uses the same tool table as the batch, so both share one set of JSON functions.
void MergeClarvelResults(const MergeOptions& options) {
  MergeBatchResults(kClarvelTool, options);
}

}  // namespace ct::cli::clarvel
