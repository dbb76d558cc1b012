// Merging the partial results of a sharded job set. A shard's file (written as
// partial_result_text.h says) names the program, its version and the shard, and carries the
// job set's seed, job count and settings and the raw result of each of its own jobs. Merging
// reads every record back through the model's own readers, so it refuses what the tool would
// not have written, and puts the jobs of all shards back in job order, so the statistics come
// out exactly as in the unsharded run. Every refusal is one line naming "merge" and the file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/experiment/compared_job.h"
#include "common/experiment/partial_result_text.h"
#include "common/experiment/results_gathering.h"
#include "common/report/job_set_results.h"
#include "common/report/model_package.h"
#include "common/report/record_reader.h"

namespace ct::experiment {

using ct::report::Record;
using ct::report::RecordError;

// A merge's files that do not make one job set, with the one line that says why.
class MergeRefused : public std::runtime_error {
 public:
  explicit MergeRefused(const std::string& line) : std::runtime_error(line) {}
};

// One shard's file, as the merge reads it back.
namespace shard_file {

using ct::experiment::shard_file::Head;

// The merge's checks, in the order it makes them: each refusal is a MergeRefused naming
// "merge" and, where one is at fault, the file.
[[noreturn]] void Refuse(const std::string& file, const std::string& what);
nlohmann::json Parse(const std::string& file, std::string_view text);
Head ReadHead(std::string_view program, const std::string& file, const Record& root);
// The number of a job record, which must be one of the head's shard.
int ReadJobNumber(const std::string& file, const Head& head, const Record& job);
// Each job of a combination at most once; jobs in job order.
template <class JobResult>
void CheckNoJobTwice(const std::string& file, std::vector<std::pair<int, JobResult>>& jobs) {
  std::sort(jobs.begin(), jobs.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < jobs.size(); ++i) {
    if (jobs[i].first == jobs[i - 1].first)
      Refuse(file, "holds job " + std::to_string(jobs[i].first) + " twice");
  }
}
// The file must be another shard of the first file's job set, each shard given once. A file
// of another job set is refused naming the first field that differs: its seed, its jobs, its
// number of combinations, or a setting of combination c as written.
void CheckSameJobSet(const std::string& file, const Head& head, std::size_t combinations,
                     const Head& first, std::size_t firstCombinations, std::vector<int>& seen);
void CheckSameSettings(const std::string& file, std::size_t c, const nlohmann::json& settings,
                       const nlohmann::json& firstSettings);
// Where two records that differ first differ, as a field of the file at `path`: "field
// combinations[1].settings.bias is 2, the first file's 4.58".
std::string FirstDifference(const nlohmann::json& record, const nlohmann::json& first,
                            const std::string& path);
void CheckEveryShardGiven(std::vector<int> seen, int shards);
[[noreturn]] void RefuseMissingJob(std::size_t job);

// What one shard's file holds, its records read through the tool's readers.
template <class Tool>
struct Contents {
  struct Combination {
    nlohmann::json settingsRecord;  // as written: the shards of one job set agree on it
    typename Tool::Settings settings;
    std::vector<std::pair<int, ComparedJob<Tool>>> jobs;  // in job order
  };
  Head head;
  std::vector<Combination> combinations;
};

// The contents of the file, read as JSON into root.
template <class Tool>
Contents<Tool> ReadContents(const std::string& file, const nlohmann::json& root) {
  Contents<Tool> contents;
  try {
    const Record whole(root);
    if (!root.is_object()) Refuse(file, "is not a partial result (no object of fields)");
    contents.head = ReadHead(Tool::kProgram, file, whole);
    const Record combinations = whole.Field("combinations");
    for (std::size_t c = 0; c < combinations.Length(); ++c) {
      const Record record = combinations.Item(c);
      auto& combination = contents.combinations.emplace_back();
      combination.settingsRecord = record.Field("settings").json();
      combination.settings = Tool::SettingsFromJson(record.Field("settings"));
      const Record jobs = record.Field("jobs");
      combination.jobs.reserve(jobs.Length());  // what the file holds, no more
      for (std::size_t j = 0; j < jobs.Length(); ++j) {
        const Record job = jobs.Item(j);
        const int number = ReadJobNumber(file, contents.head, job);
        ComparedJob<Tool> run{Tool::JobFromJson(job), std::nullopt};
        if constexpr (ct::report::RunsTwins<Tool>) {
          if (contents.head.compared) run.twin = Tool::JobFromJson(job.Field(Tool::kTwinField));
        }
        combination.jobs.emplace_back(number, std::move(run));
      }
      CheckNoJobTwice(file, combination.jobs);
    }
    if (contents.combinations.empty()) Refuse(file, "has no combinations");
  } catch (const MergeRefused&) {
    throw;
  } catch (const RecordError& error) {
    Refuse(file, error.what());
  } catch (const nlohmann::json::exception&) {
    Refuse(file, "holds a record that cannot be read");
  } catch (const std::exception& error) {
    Refuse(file, std::string("is malformed (") + error.what() + ")");
  }
  return contents;
}

// The lowest job of combination c that none of the shards holds, where one is missing.
template <class Tool>
std::size_t FirstMissingJob(const std::vector<Contents<Tool>>& shards, std::size_t c) {
  std::vector<int> numbers;
  for (const auto& shard : shards) {
    for (const auto& job : shard.combinations[c].jobs)
      numbers.push_back(job.first);
  }
  std::sort(numbers.begin(), numbers.end());
  std::size_t missing = 0;
  while (missing < numbers.size() && numbers[missing] == static_cast<int>(missing))
    ++missing;
  return missing;
}

}  // namespace shard_file

// The partial results of all N shards of one job set make the whole job set's results, the
// shards' contents read from the files named, in that order. Throws UsageError naming
// "merge" and the file on a file from another job set, or on a missing or repeated shard or
// job. Nothing is allocated for jobs that the files do not hold, so a file that claims more
// than it holds costs no more than its size; and each job's result is handed from its shard
// to the whole table and let go there, so the merge holds at most two copies of a result.
template <RecordedModel Tool>
ToolResults<Tool> MergeContents(const std::vector<std::string>& files,
                                std::vector<shard_file::Contents<Tool>> shards) {
  const shard_file::Contents<Tool>& first = shards.front();
  std::vector<int> seen;
  for (std::size_t i = 0; i < shards.size(); ++i) {
    const shard_file::Contents<Tool>& shard = shards[i];
    shard_file::CheckSameJobSet(files[i], shard.head, shard.combinations.size(), first.head,
                                first.combinations.size(), seen);
    for (std::size_t c = 0; c < first.combinations.size(); ++c) {
      shard_file::CheckSameSettings(files[i], c, shard.combinations[c].settingsRecord,
                                    first.combinations[c].settingsRecord);
    }
  }
  shard_file::CheckEveryShardGiven(seen, first.head.shard.count);

  // Each shard holds only jobs of its own, each once, so all are there when the shards hold
  // as many as the job set has; only then is the whole job set's table made.
  std::vector<typename Tool::Settings> settings;
  for (std::size_t c = 0; c < first.combinations.size(); ++c) {
    std::size_t held = 0;
    for (const auto& shard : shards)
      held += shard.combinations[c].jobs.size();
    if (held != static_cast<std::size_t>(first.head.jobs))
      shard_file::RefuseMissingJob(shard_file::FirstMissingJob(shards, c));
    settings.push_back(first.combinations[c].settings);
  }
  ResultsGathering<Tool> whole(first.head.seed, first.head.jobs, Shard{}, settings,
                               first.head.compared);
  for (std::size_t c = 0; c < first.combinations.size(); ++c) {
    for (auto& shard : shards) {
      auto& own = shard.combinations[c].jobs;
      for (auto& [number, run] : own) {
        if (run.twin) whole.PlaceTwin(c, number, std::move(*run.twin));
        whole.Place(c, number, std::move(run.result));
      }
      own = {};
    }
  }
  return whole.TakeResults();
}

}  // namespace ct::experiment
