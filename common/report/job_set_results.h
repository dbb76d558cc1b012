// What a set of jobs gave: each job's raw result, in job order, for every combination of a
// tool's settings, from which the reports compute their statistics; and the shard of the job
// set that one run or one file holds.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_schema.h"

namespace ct::report {

// One shard of a job set, "--shard K/N": the jobs j (counted from 0) with j mod N = K - 1.
// The whole job set is the single shard 1/1.
struct Shard {
  int index = 1;  // K, 1..count
  int count = 1;  // N

  bool Runs(int job) const { return job % count == index - 1; }
  // How many of a job set of `jobs` jobs are this shard's, and the i-th of them (from 0): a
  // shard keeps the results of its own jobs alone, job Job(i) in slot i.
  int JobCount(int jobs) const { return jobs < index ? 0 : (jobs - index) / count + 1; }
  int Job(int i) const { return index - 1 + i * count; }
};

// What a run that stops at a chosen precision reached for a combination: the statistic aimed
// at, its target half-width, the half-width of its 95 % interval after the combination's jobs
// (none below two values) and whether that met the target.
struct PrecisionOutcome {
  std::string statistic;
  double target = 0.0;
  std::optional<double> halfWidth;
  bool reached = false;
};

template <class Settings, class JobResult>
struct CombinationResults {
  Settings settings;
  // The jobs of the run's shard (every job when unsharded) in job order: Shard::Job(i) in
  // slot i, so a shard holds no more than its own jobs.
  std::vector<JobResult> jobs;
  // With the comparison: the report compares the jobs (a tool whose comparison runs every
  // job again, its twins, slot for slot: Clarvel's jobs without the bias).
  bool compared = false;
  std::vector<JobResult> twins;
  // Where the run stopped at a chosen precision.
  std::optional<PrecisionOutcome> precision;
};

template <class Settings, class JobResult>
struct JobSetResults {
  std::uint64_t seed = 0;
  int jobs = 0;  // asked per combination (with a precision, the most), for the report's command
  std::vector<CombinationResults<Settings, JobResult>> combinations;
};

// A tool whose comparison runs each job's twin: the same job seed, the settings TwinOf(s)
// gives; a shard's record of a job holds its twin's under the field kTwinField.
template <class T>
concept RunsTwins = requires(const typename T::Settings& settings) {
  { T::TwinOf(settings) } -> std::same_as<typename T::Settings>;
  { T::kTwinField } -> std::convertible_to<std::string_view>;
};

// The results of a job set of a tool's traits.
template <class Tool>
using ToolResults = JobSetResults<typename Tool::Settings, typename Tool::JobResult>;

// The settings a job set's reports and records show: those its combinations give (every one, for a
// model without a schema of settings).
template <class Tool>
ShownFields ShownInResults(const ToolResults<Tool>& results) {
  if constexpr (requires { Tool::kSchema; }) {
    std::vector<typename Tool::Settings> settings;
    settings.reserve(results.combinations.size());
    for (const auto& combination : results.combinations)
      settings.push_back(combination.settings);
    return ShownIn(Tool::kSchema, settings);
  } else {
    return ShownFields::All();
  }
}

}  // namespace ct::report
