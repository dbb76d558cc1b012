// Partial results of sharded batches and their merge. A shard's file carries the batch's
// seed, job count and settings and the raw values of each of its jobs; merging puts the
// jobs of all shards back in job order, so the statistics come out exactly as in the
// unsharded run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/common/shard.h"

namespace ct::cli {

struct BatchCombination {
  nlohmann::json settings;
  std::vector<nlohmann::json> jobs;  // one record per job in job order; null where not run
};

struct Batch {
  std::uint64_t seed = 0;
  int jobs = 0;
  std::vector<BatchCombination> combinations;
};

// The file a shard writes: program and version, the shard, the batch and its job records.
std::string PartialResultText(const std::string& program, const Shard& shard, const Batch& batch);

// What a program checks of the records it reads back; each throws (anything) on a bad one.
struct PartialRecordChecks {
  std::function<void(const nlohmann::json& settings)> settings;
  std::function<void(const nlohmann::json& job)> job;
};

// The batch of a shard, its job records made by jobToJson(job, result) for the shard's own
// jobs only.
template <class Settings, class JobResult, class SettingsToJson, class JobToJson>
Batch ShardBatch(std::uint64_t seed, int jobs, const Shard& shard,
                 const std::vector<Settings>& combinations,
                 const std::vector<std::vector<JobResult>>& results,
                 const SettingsToJson& settingsToJson, const JobToJson& jobToJson) {
  Batch batch{seed, jobs, {}};
  for (std::size_t c = 0; c < combinations.size(); ++c) {
    BatchCombination combination{settingsToJson(combinations[c]),
                                 std::vector<nlohmann::json>(static_cast<std::size_t>(jobs))};
    for (int job = 0; job < jobs; ++job) {
      if (shard.Runs(job))
        combination.jobs[static_cast<std::size_t>(job)] =
            jobToJson(job, results[c][static_cast<std::size_t>(job)]);
    }
    batch.combinations.push_back(std::move(combination));
  }
  return batch;
}

// Reads the partial results of all N shards of one batch and returns the whole batch.
// Throws UsageError naming "merge" and the file on anything malformed, from another
// program or batch, or on a missing or repeated shard.
Batch MergePartialResults(const std::string& program, const std::vector<std::string>& files,
                          const PartialRecordChecks& checks);

}  // namespace ct::cli
