#include "cli/clarvel/clarvel_batch.h"

#include <cstdio>
#include <optional>

#include "cli/clarvel/clarvel_job.h"
#include "cli/clarvel/clarvel_job_record.h"
#include "cli/clarvel/clarvel_report.h"
#include "cli/clarvel/clarvel_series.h"
#include "cli/common/atomic_output.h"
#include "cli/common/partial_result.h"
#include "cli/common/shard_jobs.h"
#include "organisation/organisation.h"

namespace ct::cli::clarvel {

namespace {

constexpr const char* kProgram = "clarvel-cli";

// A job usually ends within a few dozen periods; room for that many records up front
// keeps the series from growing while most jobs run.
std::size_t ExpectedPeriods(double turnover) {
  return 16 + static_cast<std::size_t>(12.0 / turnover);
}

ClarvelBatchResult ResultsOf(std::uint64_t seed, const std::vector<ClarvelSettings>& combinations,
                             std::vector<std::vector<ClarvelJobResult>> jobs) {
  ClarvelBatchResult results{seed, {}};
  for (std::size_t c = 0; c < combinations.size(); ++c)
    results.combinations.push_back(ClarvelCombinationResult{combinations[c], std::move(jobs[c])});
  return results;
}

void ReportSeed(std::uint64_t seed) {
  std::fprintf(stderr, "%s: seed %llu\n", kProgram, static_cast<unsigned long long>(seed));
}

}  // namespace

void RunClarvelBatch(const ClarvelBatchRequest& request) {
  AtomicOutput output("--output", request.output);
  std::optional<AtomicOutput> seriesOutput;
  if (!request.series.empty()) seriesOutput.emplace("--series", request.series);
  if (request.format == OutputFormat::Table && !request.sharded) ReportSeed(request.seed);

  std::vector<ClarvelSeries> series;
  if (seriesOutput) {
    for (const ClarvelSettings& settings : request.combinations) {
      series.push_back(ClarvelSeries{settings, std::vector<std::vector<ClarvelPeriodRecord>>(
                                                   static_cast<std::size_t>(request.jobs))});
    }
  }
  const int combinations = static_cast<int>(request.combinations.size());
  auto jobs = RunShardJobs<ct::organisation::Organisation, ClarvelJobResult>(
      combinations, request.jobs, request.shard, request.seed, request.threads, "clarvel-cli jobs",
      [&](ct::organisation::Organisation& org, int combination, int job, std::uint64_t seed) {
        const ClarvelSettings& settings =
            request.combinations[static_cast<std::size_t>(combination)];
        std::vector<ClarvelPeriodRecord>* trajectory = nullptr;
        if (seriesOutput) {
          trajectory =
              &series[static_cast<std::size_t>(combination)].jobs[static_cast<std::size_t>(job)];
          trajectory->reserve(ExpectedPeriods(settings.turnover));
        }
        return RunClarvelJob(settings, seed, org, trajectory);
      });

  if (request.sharded) {
    output.Commit(
        PartialResultText(kProgram, request.shard,
                          ShardBatch(request.seed, request.jobs, request.shard,
                                     request.combinations, jobs, SettingsToJson, JobToJson)));
  } else {
    output.Commit(FormatResults(ResultsOf(request.seed, request.combinations, std::move(jobs)),
                                request.format));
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
  std::vector<ClarvelSettings> combinations;
  std::vector<std::vector<ClarvelJobResult>> jobs;
  for (const BatchCombination& combination : batch.combinations) {
    combinations.push_back(SettingsFromJson(combination.settings));
    jobs.emplace_back();
    for (const nlohmann::json& job : combination.jobs)
      jobs.back().push_back(JobFromJson(job));
  }
  if (format == OutputFormat::Table) ReportSeed(batch.seed);
  out.Commit(FormatResults(ResultsOf(batch.seed, combinations, std::move(jobs)), format));
}

}  // namespace ct::cli::clarvel
