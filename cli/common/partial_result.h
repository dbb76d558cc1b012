// Partial results of a sharded job set, and their merge. A shard's file names the program,
// its version and the shard, and carries the job set's seed, job count and settings and the
// raw result of each of its own jobs. Merging reads every record back through the tool's own
// readers, so it refuses what the tool would not have written, and puts the jobs of all
// shards back in job order, so the statistics come out exactly as in the unsharded run.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/common/job_set.h"
#include "cli/common/option_values.h"
#include "cli/common/options.h"

namespace ct::cli {

// What partial results need of a tool: its name, and its settings and job results as
// records and back. The readers throw (anything) on a record they would not have written.
template <class T>
concept RecordedTool = requires(const typename T::Settings& settings,
                                const typename T::JobResult& result, const nlohmann::json& record,
                                int job) {
  { T::kProgram } -> std::convertible_to<std::string_view>;
  { T::SettingsToJson(settings) } -> std::same_as<nlohmann::json>;
  { T::SettingsFromJson(record) } -> std::same_as<typename T::Settings>;
  { T::JobToJson(job, result) } -> std::same_as<nlohmann::json>;
  { T::JobFromJson(record) } -> std::same_as<typename T::JobResult>;
};

// One shard's file, as a shard writes it and the merge reads it back.
namespace shard_file {

// Who wrote a partial result, and of which job set it is a shard.
struct Head {
  Shard shard;
  std::uint64_t seed = 0;
  int jobs = 0;
};

// The file: the head, and each combination's settings and job records.
std::string Text(std::string_view program, const Head& head, nlohmann::json combinations);

// The merge's checks, in the order it makes them: each refusal is a UsageError naming
// "merge" and, where one is at fault, the file.
[[noreturn]] void Refuse(const std::string& file, const std::string& what);
nlohmann::json Read(const std::string& file);
Head ReadHead(std::string_view program, const std::string& file, const nlohmann::json& root);
// Job number `job` must be one of the head's shard.
void CheckJobOfShard(const std::string& file, const Head& head, int job);
// The file must be another shard of the first file's job set, each shard given once.
void CheckSameJobSet(const std::string& file, const Head& head, std::size_t combinations,
                     const Head& first, std::size_t firstCombinations, std::vector<bool>& seen);
[[noreturn]] void RefuseOtherJobSet(const std::string& file);
void CheckEveryShardGiven(const std::vector<bool>& seen);
[[noreturn]] void RefuseMissingJob(std::size_t job);

// What one shard's file holds, its records read through the tool's readers.
template <class Tool>
struct Contents {
  struct Combination {
    nlohmann::json settingsRecord;  // as written: the shards of one job set agree on it
    typename Tool::Settings settings;
    std::vector<std::optional<typename Tool::JobResult>> jobs;  // by job; empty if not held
  };
  Head head;
  std::vector<Combination> combinations;
};

template <class Tool>
Contents<Tool> ReadContents(const std::string& file) {
  const nlohmann::json root = Read(file);
  Contents<Tool> contents;
  try {
    contents.head = ReadHead(Tool::kProgram, file, root);
    for (const nlohmann::json& record : root.at("combinations")) {
      auto& combination = contents.combinations.emplace_back();
      combination.settingsRecord = record.at("settings");
      combination.settings = Tool::SettingsFromJson(combination.settingsRecord);
      combination.jobs.resize(static_cast<std::size_t>(contents.head.jobs));
      for (const nlohmann::json& job : record.at("jobs")) {
        const int number = job.at("job").get<int>();
        CheckJobOfShard(file, contents.head, number);
        auto& slot = combination.jobs[static_cast<std::size_t>(number)];
        if (slot) Refuse(file, "holds job " + std::to_string(number) + " twice");
        slot = Tool::JobFromJson(job);
      }
    }
    if (contents.combinations.empty()) Refuse(file, "has no combinations");
  } catch (const UsageError&) {
    throw;
  } catch (const std::exception& error) {
    Refuse(file, std::string("is malformed (") + error.what() + ")");
  }
  return contents;
}

}  // namespace shard_file

// The file a shard writes: its own jobs of each combination.
template <RecordedTool Tool>
std::string PartialResultText(const Shard& shard, int jobs, const ToolResults<Tool>& results) {
  nlohmann::json combinations = nlohmann::json::array();
  for (const auto& combination : results.combinations) {
    nlohmann::json records = nlohmann::json::array();
    for (int job = 0; job < jobs; ++job) {
      if (shard.Runs(job))
        records.push_back(Tool::JobToJson(job, combination.jobs[static_cast<std::size_t>(job)]));
    }
    combinations.push_back(
        {{"settings", Tool::SettingsToJson(combination.settings)}, {"jobs", std::move(records)}});
  }
  return shard_file::Text(Tool::kProgram, {shard, results.seed, jobs}, std::move(combinations));
}

// Reads the partial results of all N shards of one job set and returns the whole job set's
// results. Every file is read before any is compared with another. Throws UsageError naming
// "merge" and the file on anything malformed, from another program or job set, or on a
// missing or repeated shard.
template <RecordedTool Tool>
ToolResults<Tool> MergePartialResults(const std::vector<std::string>& files) {
  if (files.empty()) throw UsageError("merge: no files given; allowed: one file per shard");
  std::vector<shard_file::Contents<Tool>> shards;
  for (const std::string& name : files)
    shards.push_back(shard_file::ReadContents<Tool>(name));

  shard_file::Contents<Tool> merged = shards.front();
  std::vector<bool> seen(static_cast<std::size_t>(merged.head.shard.count) + 1, false);
  for (std::size_t i = 0; i < shards.size(); ++i) {
    const shard_file::Contents<Tool>& shard = shards[i];
    shard_file::CheckSameJobSet(files[i], shard.head, shard.combinations.size(), merged.head,
                                merged.combinations.size(), seen);
    for (std::size_t c = 0; c < merged.combinations.size(); ++c) {
      const auto& combination = shard.combinations[c];
      if (combination.settingsRecord != merged.combinations[c].settingsRecord)
        shard_file::RefuseOtherJobSet(files[i]);
      for (std::size_t job = 0; job < combination.jobs.size(); ++job) {
        if (combination.jobs[job]) merged.combinations[c].jobs[job] = combination.jobs[job];
      }
    }
  }
  shard_file::CheckEveryShardGiven(seen);

  ToolResults<Tool> results{merged.head.seed, {}};
  for (const auto& combination : merged.combinations) {
    auto& whole = results.combinations.emplace_back();
    whole.settings = combination.settings;
    for (std::size_t job = 0; job < combination.jobs.size(); ++job) {
      if (!combination.jobs[job]) shard_file::RefuseMissingJob(job);
      whole.jobs.push_back(*combination.jobs[job]);
    }
  }
  return results;
}

}  // namespace ct::cli
