#include "cli/tamsel/tamsel_batch.h"

#include <cstdio>

#include "cli/common/atomic_output.h"
#include "cli/common/partial_result.h"
#include "cli/common/shard_jobs.h"
#include "cli/tamsel/tamsel_job.h"
#include "cli/tamsel/tamsel_job_record.h"
#include "cli/tamsel/tamsel_report.h"
#include "perception/model/job_state.h"

namespace ct::cli::tamsel {

namespace {

constexpr const char* kProgram = "tamsel-cli";

TamselBatchResult ResultsOf(std::uint64_t seed, const std::vector<TamselSettings>& combinations,
                            std::vector<std::vector<TamselJobResult>> jobs) {
  TamselBatchResult results{seed, {}};
  for (std::size_t c = 0; c < combinations.size(); ++c)
    results.combinations.push_back(TamselCombinationResult{combinations[c], std::move(jobs[c])});
  return results;
}

void ReportSeed(std::uint64_t seed) {
  std::fprintf(stderr, "%s: seed %llu\n", kProgram, static_cast<unsigned long long>(seed));
}

}  // namespace

void RunTamselBatch(const TamselBatchRequest& request) {
  AtomicOutput output("--output", request.output);
  if (request.format == OutputFormat::Table && !request.sharded) ReportSeed(request.seed);

  auto jobs = RunShardJobs<ct::perception::JobState, TamselJobResult>(
      static_cast<int>(request.combinations.size()), request.jobs, request.shard, request.seed,
      request.threads, "tamsel-cli jobs",
      [&](ct::perception::JobState& state, int combination, int, std::uint64_t seed) {
        return RunTamselJob(request.combinations[static_cast<std::size_t>(combination)], seed,
                            state);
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
}

void MergeTamselResults(const std::vector<std::string>& files, OutputFormat format,
                        const std::string& output) {
  const PartialRecordChecks checks{
      [](const nlohmann::json& settings) { SettingsFromJson(settings); },
      [](const nlohmann::json& job) { JobFromJson(job); }};
  const Batch batch = MergePartialResults(kProgram, files, checks);
  AtomicOutput out("--output", output);
  std::vector<TamselSettings> combinations;
  std::vector<std::vector<TamselJobResult>> jobs;
  for (const BatchCombination& combination : batch.combinations) {
    combinations.push_back(SettingsFromJson(combination.settings));
    jobs.emplace_back();
    for (const nlohmann::json& job : combination.jobs)
      jobs.back().push_back(JobFromJson(job));
  }
  if (format == OutputFormat::Table) ReportSeed(batch.seed);
  out.Commit(FormatResults(ResultsOf(batch.seed, combinations, std::move(jobs)), format));
}

}  // namespace ct::cli::tamsel
