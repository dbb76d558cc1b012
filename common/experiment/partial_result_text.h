// The partial result of a sharded job set as its shard writes it: the program, its version
// and the shard, the job set's seed, job count and settings, and the raw result of each of
// the shard's own jobs, as records of the tool's own making. Merging the files of all shards
// gives back the results of the whole job set (the tools' merge reads them).
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/report/job_set_results.h"
#include "common/report/model_package.h"

namespace ct::experiment {

using ct::report::RecordedModel;
using ct::report::RunsTwins;
using ct::report::Shard;
using ct::report::ToolResults;

namespace shard_file {

// Who wrote a partial result, and of which job set it is a shard; a compared job set says so
// (written only then, so that the files of other job sets read as they always have).
struct Head {
  Shard shard;
  std::uint64_t seed = 0;
  int jobs = 0;
  bool compared = false;
};

// The file is the compact JSON dump of the head and each combination's settings and job
// records. It is written a record at a time into the dumps of its frame and of each
// combination, so that no tree of all the shard's records stands in memory; the bytes are
// those of a dump of the whole tree.
// A compact dump in which `key` has an empty list, split inside that list.
struct SplitDump {
  std::string before;
  std::string after;
};
SplitDump SplitAtList(const std::string& dump, std::string_view key);
// The file's frame, split where the combinations go.
SplitDump Frame(std::string_view program, const Head& head);

}  // namespace shard_file

// A job's record: its number and raw values, and with the comparison its twin's under the
// tool's field for them (twin: none where the job has no twin).
template <RecordedModel Tool>
nlohmann::json JobRecord(int job, const typename Tool::JobResult& result,
                         const typename Tool::JobResult* twin) {
  nlohmann::json record = Tool::JobToJson(job, result);
  if constexpr (RunsTwins<Tool>) {
    if (twin != nullptr) record[std::string(Tool::kTwinField)] = Tool::ResultToJson(*twin);
  }
  return record;
}

// The file a shard writes: its own jobs of each combination, job Shard::Job(i) in slot i.
template <RecordedModel Tool>
std::string PartialResultText(const Shard& shard, int jobs, const ToolResults<Tool>& results) {
  const bool compared = !results.combinations.empty() && results.combinations.front().compared;
  const shard_file::SplitDump frame =
      shard_file::Frame(Tool::kProgram, {shard, results.seed, jobs, compared});
  std::string text = frame.before;
  for (std::size_t c = 0; c < results.combinations.size(); ++c) {
    const auto& combination = results.combinations[c];
    const shard_file::SplitDump entry = shard_file::SplitAtList(
        nlohmann::json{{"settings", Tool::SettingsToJson(combination.settings)},
                       {"jobs", nlohmann::json::array()}}
            .dump(),
        "jobs");
    if (c > 0) text += ',';
    text += entry.before;
    for (std::size_t slot = 0; slot < combination.jobs.size(); ++slot) {
      if (slot > 0) text += ',';
      const auto* twin = slot < combination.twins.size() ? &combination.twins[slot] : nullptr;
      text +=
          JobRecord<Tool>(shard.Job(static_cast<int>(slot)), combination.jobs[slot], twin).dump();
    }
    text += entry.after;
  }
  text += frame.after;
  return text;
}

}  // namespace ct::experiment
