// The partial result of a sharded job set as its shard writes it: the program, its version
// and the shard, the job set's seed, job count and settings, and the raw result of each of
// the shard's own jobs, as records of the tool's own making. Merging the files of all shards
// gives back the results of the whole job set (the tools' merge reads them).
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/report/job_set_results.h"

namespace ct::report {

// What writing partial results needs of a tool: its name, and its settings and job results
// as records.
template <class T>
concept WrittenRecords = requires(const typename T::Settings& settings,
                                  const typename T::JobResult& result, int job) {
  { T::kProgram } -> std::convertible_to<std::string_view>;
  { T::SettingsToJson(settings) } -> std::same_as<nlohmann::json>;
  { T::JobToJson(job, result) } -> std::same_as<nlohmann::json>;
};

namespace shard_file {

// Who wrote a partial result, and of which job set it is a shard.
struct Head {
  Shard shard;
  std::uint64_t seed = 0;
  int jobs = 0;
};

// The file: the head, and each combination's settings and job records.
std::string Text(std::string_view program, const Head& head, nlohmann::json combinations);

}  // namespace shard_file

// The file a shard writes: its own jobs of each combination.
template <WrittenRecords Tool>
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

}  // namespace ct::report
