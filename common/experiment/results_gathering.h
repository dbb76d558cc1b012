// The jobs of a job set gathered into its results as they come back: from the tools' worker
// threads, from the shards' files of a merge, from the experiment page's workers. Each job's
// result (and with the comparison its twin's) lands in its own slot, whatever order the jobs
// come in, so the results are the same in job order however they were run. A shard gathers
// its own jobs alone, job Shard::Job(i) in slot i. Records are read through the tool's own
// readers, refusing a job outside the job set (or its shard) or given twice, naming the field.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/report/job_set_results.h"
#include "common/report/record_reader.h"

namespace ct::experiment {

using ct::report::RunsTwins;
using ct::report::Shard;
using ct::report::ToolResults;

template <class Tool>
class ResultsGathering {
 public:
  using Settings = typename Tool::Settings;
  using JobResult = typename Tool::JobResult;

  // The job set: its seed, jobs per combination, the shard gathered, the combinations' settings
  // in order and whether it is compared. Every slot of the shard's jobs is made here, none
  // while jobs come back; a run that may stop early (at a chosen precision) makes them as it
  // goes instead (slotsFirst, then Grow between its blocks).
  ResultsGathering(std::uint64_t seed, int jobs, Shard shard,
                   const std::vector<Settings>& combinations, bool compared,
                   std::optional<int> slotsFirst = std::nullopt)
      : jobs_(jobs), shard_(shard) {
    results_.seed = seed;
    results_.jobs = jobs;
    for (const Settings& settings : combinations) {
      auto& combination = results_.combinations.emplace_back();
      combination.settings = settings;
      combination.compared = compared;
    }
    Grow(slotsFirst.value_or(shard.JobCount(jobs)));
  }

  // Makes room for the first `slots` jobs of the shard of every combination; not while jobs
  // are placed.
  void Grow(int slots) {
    slots_ = std::max(slots_, static_cast<std::size_t>(std::min(slots, shard_.JobCount(jobs_))));
    const bool twins = compared() && RunsTwinJobs();
    held_.resize(results_.combinations.size());
    for (std::size_t c = 0; c < results_.combinations.size(); ++c) {
      auto& combination = results_.combinations[c];
      combination.jobs.resize(slots_);
      if (twins) combination.twins.resize(slots_);
      held_[c].resize(slots_, 0);
    }
  }

  void SetPrecision(std::size_t c, std::optional<ct::report::PrecisionOutcome> outcome) {
    results_.combinations[c].precision = std::move(outcome);
  }

  static constexpr bool RunsTwinJobs() { return RunsTwins<Tool>; }

  int jobs() const { return jobs_; }
  const Shard& shard() const { return shard_; }
  std::size_t combinations() const { return results_.combinations.size(); }
  bool compared() const {
    return !results_.combinations.empty() && results_.combinations.front().compared;
  }
  const Settings& settings(std::size_t c) const { return results_.combinations[c].settings; }

  // Whether job `job` of combination c is in the gathering's shard and not yet held.
  bool Takes(std::size_t c, int job) const {
    return c < combinations() && job >= 0 && job < jobs_ && shard_.Runs(job) &&
           SlotOf(job) < slots_ && held_[c][SlotOf(job)] == 0;
  }

  // Places a job's result, and its twin's where the tool runs twins; the job must be one the
  // gathering takes. Threads may place jobs of different slots at once.
  void Place(std::size_t c, int job, JobResult result) {
    const std::size_t slot = SlotOf(job);
    results_.combinations[c].jobs[slot] = std::move(result);
    held_[c][slot] = 1;
  }
  void PlaceTwin(std::size_t c, int job, JobResult twin) {
    results_.combinations[c].twins[SlotOf(job)] = std::move(twin);
  }

  // The records of jobs of combination c, as a shard's partial result or a page's worker
  // writes them ([{"job": j, ...}, ...]), each read through the tool's readers.
  void AddRecords(std::size_t c, const ct::report::Record& records) {
    for (std::size_t i = 0; i < records.Length(); ++i) {
      const ct::report::Record record = records.Item(i);
      const ct::report::Record number = record.Field("job");
      const auto job = static_cast<int>(number.Whole(0, jobs_ - 1));
      if (!shard_.Runs(job)) number.Refuse("is not a job of shard " + ShardText());
      if (!Takes(c, job)) number.Refuse("is given twice");
      const auto& settings = results_.combinations[c].settings;
      JobResult result = Tool::JobFromJson(record, settings);
      if constexpr (RunsTwins<Tool>) {
        if (compared())
          PlaceTwin(c, job,
                    Tool::JobFromJson(record.Field(Tool::kTwinField), Tool::TwinOf(settings)));
      }
      Place(c, job, std::move(result));
    }
  }

  // How many jobs of combination c are held, and the first of its shard that is not (-1 where
  // all are).
  std::size_t Held(std::size_t c) const {
    std::size_t held = 0;
    for (const char taken : held_[c])
      held += static_cast<std::size_t>(taken);
    return held;
  }
  int FirstMissing(std::size_t c) const {
    for (std::size_t slot = 0; slot < slots_; ++slot) {
      if (held_[c][slot] == 0) return shard_.Job(static_cast<int>(slot));
    }
    return -1;
  }
  bool Whole() const {
    for (std::size_t c = 0; c < combinations(); ++c) {
      if (FirstMissing(c) >= 0) return false;
    }
    return true;
  }

  // The results gathered so far, each combination's jobs in job order, those missing left out
  // (and their twins): the whole job set's results once every job is held. Taking them ends
  // the gathering.
  ToolResults<Tool> ResultsSoFar() const {
    ToolResults<Tool> results = results_;
    if (!Whole()) CloseGaps(results);
    return results;
  }
  ToolResults<Tool> TakeResults() {
    if (!Whole()) CloseGaps(results_);
    held_.clear();
    slots_ = 0;
    return std::move(results_);
  }

 private:
  std::size_t SlotOf(int job) const {
    return static_cast<std::size_t>((job - (shard_.index - 1)) / shard_.count);
  }
  std::string ShardText() const {
    return std::to_string(shard_.index) + "/" + std::to_string(shard_.count);
  }

  // The jobs held, moved up over the missing ones.
  void CloseGaps(ToolResults<Tool>& results) const {
    for (std::size_t c = 0; c < results.combinations.size(); ++c) {
      auto& combination = results.combinations[c];
      std::size_t kept = 0;
      for (std::size_t slot = 0; slot < combination.jobs.size(); ++slot) {
        if (held_[c][slot] == 0) continue;
        if (kept != slot) {
          combination.jobs[kept] = std::move(combination.jobs[slot]);
          if (!combination.twins.empty())
            combination.twins[kept] = std::move(combination.twins[slot]);
        }
        ++kept;
      }
      combination.jobs.resize(kept);
      if (!combination.twins.empty()) combination.twins.resize(kept);
    }
  }

  int jobs_;
  Shard shard_;
  std::size_t slots_ = 0;
  std::vector<std::vector<char>> held_;  // by combination and slot; a byte each, so threads
                                         // never share one
  ToolResults<Tool> results_;
};

}  // namespace ct::experiment
