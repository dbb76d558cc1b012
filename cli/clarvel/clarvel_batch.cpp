#include "cli/clarvel/clarvel_batch.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "cli/clarvel/clarvel_job.h"
#include "cli/clarvel/clarvel_job_record.h"
#include "cli/clarvel/clarvel_report.h"
#include "cli/clarvel/clarvel_series.h"
#include "cli/common/atomic_output.h"
#include "cli/common/job_pool.h"
#include "cli/common/job_seed.h"
#include "cli/common/partial_result.h"
#include "cli/common/progress_bar.h"
#include "organisation/organisation.h"

namespace ct::cli::clarvel {

namespace {

constexpr const char* kProgram = "clarvel-cli";

// A job usually ends within a few dozen periods; room for that many records up front
// keeps the series from growing while most jobs run.
int ExpectedPeriods(double turnover) {
  return 16 + static_cast<int>(12.0 / turnover);
}

}  // namespace

void RunClarvelBatch(const ClarvelBatchRequest& request) {
  AtomicOutput output("--output", request.output);
  std::optional<AtomicOutput> seriesOutput;
  if (!request.series.empty()) seriesOutput.emplace("--series", request.series);
  if (request.format == OutputFormat::Table && !request.sharded) {
    std::fprintf(stderr, "%s: seed %llu\n", kProgram,
                 static_cast<unsigned long long>(request.seed));
  }

  // The tasks of this shard: (combination, job) pairs in order.
  struct Task {
    int combination;
    int job;
  };
  std::vector<Task> tasks;
  for (int c = 0; c < static_cast<int>(request.combinations.size()); ++c) {
    for (int job = 0; job < request.jobs; ++job) {
      if (request.shard.Runs(job)) tasks.push_back(Task{c, job});
    }
  }

  ClarvelBatchResult results{request.seed, {}};
  std::vector<ClarvelSeries> series;
  for (const ClarvelSettings& settings : request.combinations) {
    results.combinations.push_back(
        ClarvelCombinationResult{settings, std::vector<ClarvelJobResult>(request.jobs)});
    if (seriesOutput) {
      series.push_back(ClarvelSeries{settings, std::vector<std::vector<ClarvelPeriodRecord>>(
                                                   static_cast<std::size_t>(request.jobs))});
    }
  }

  const int workers = std::max(1, std::min<int>(request.threads, static_cast<int>(tasks.size())));
  std::vector<std::unique_ptr<ct::organisation::Organisation>> scratch;
  for (int worker = 0; worker < workers; ++worker)
    scratch.push_back(std::make_unique<ct::organisation::Organisation>());

  std::optional<ProgressBar> progress;
  if (ProgressBar::Wanted()) progress.emplace("clarvel-cli jobs", static_cast<int>(tasks.size()));
  RunOnWorkers(
      static_cast<int>(tasks.size()), workers,
      [&](int worker, int taskIndex) {
        const Task& task = tasks[static_cast<std::size_t>(taskIndex)];
        const ClarvelSettings& settings =
            request.combinations[static_cast<std::size_t>(task.combination)];
        std::vector<ClarvelPeriodRecord>* trajectory = nullptr;
        if (seriesOutput) {
          trajectory = &series[static_cast<std::size_t>(task.combination)]
                            .jobs[static_cast<std::size_t>(task.job)];
          trajectory->reserve(static_cast<std::size_t>(ExpectedPeriods(settings.turnover)));
        }
        results.combinations[static_cast<std::size_t>(task.combination)]
            .jobs[static_cast<std::size_t>(task.job)] =
            RunClarvelJob(settings, JobSeed(request.seed, task.combination, task.job),
                          *scratch[static_cast<std::size_t>(worker)], trajectory);
      },
      progress ? &*progress : nullptr);

  if (!request.sharded) {
    output.Commit(FormatResults(results, request.format));
  } else {
    Batch batch{request.seed, request.jobs, {}};
    for (const ClarvelCombinationResult& combination : results.combinations) {
      BatchCombination partial{SettingsToJson(combination.settings),
                               std::vector<nlohmann::json>(static_cast<std::size_t>(request.jobs))};
      for (int job = 0; job < request.jobs; ++job) {
        if (request.shard.Runs(job))
          partial.jobs[static_cast<std::size_t>(job)] =
              JobToJson(job, combination.jobs[static_cast<std::size_t>(job)]);
      }
      batch.combinations.push_back(std::move(partial));
    }
    output.Commit(PartialResultText(kProgram, request.shard, batch));
  }
  if (seriesOutput) seriesOutput->Commit(SeriesText(request.seed, series));
}

void MergeClarvelResults(const std::vector<std::string>& files, OutputFormat format,
                         const std::string& output) {
  const PartialRecordChecks checks{
      [](const nlohmann::json& settings) { SettingsFromJson(settings); },
      [](const nlohmann::json& job) { JobFromJson(job); }};
  const Batch batch = MergePartialResults(kProgram, files, checks);
  AtomicOutput out("--output", output);
  ClarvelBatchResult results{batch.seed, {}};
  for (const BatchCombination& combination : batch.combinations) {
    ClarvelCombinationResult result{SettingsFromJson(combination.settings), {}};
    for (const nlohmann::json& job : combination.jobs)
      result.jobs.push_back(JobFromJson(job));
    results.combinations.push_back(std::move(result));
  }
  if (format == OutputFormat::Table)
    std::fprintf(stderr, "%s: seed %llu\n", kProgram, static_cast<unsigned long long>(batch.seed));
  out.Commit(FormatResults(results, format));
}

}  // namespace ct::cli::clarvel
