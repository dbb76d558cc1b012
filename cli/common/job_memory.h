// Job sets too large for the memory at hand, refused before any job runs: a run keeps every
// job's raw result until its report is made (a shard its records' text besides, clarvel-cli's
// --series every period of every job, a binding its jobs' table), so a job count past what
// fits would end, hours later, in a failed allocation. The refusal names --jobs, what it would
// take and what there is, and the most jobs per combination that fit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/common/available_memory.h"
#include "cli/common/option_values.h"
#include "cli/common/options.h"
#include "common/report/job_set_results.h"

namespace ct::cli {

// What a job of a tool holds until the report is written, in bytes, as measured (the peak
// resident set of 200,000 jobs less that of 1,000, /usr/bin/time -f %M, per job): its raw
// result, its twin's where the comparison runs one, its record in a shard's partial result,
// and one period of its series where the tool writes one.
struct MemoryOfAJob {
  double result = 0.0;
  double twin = 0.0;
  double shardRecord = 0.0;
  double seriesPeriod = 0.0;
};

// What a front end holds of each job besides, such as a binding's table of the jobs' records,
// and what to ask for instead.
struct FrontEndMemory {
  double bytesPerJob = 0.0;
  std::string_view what;     // " and the jobs' table"
  std::string_view instead;  // "; clarvel_report(...) needs about ..."
};

// The bytes a job of a combination holds in this run.
template <class Tool>
double BytesOfAJob(const RunOptions& run, const typename Tool::Settings& settings, bool series,
                   const FrontEndMemory& frontEnd) {
  const MemoryOfAJob& job = Tool::kMemoryOfAJob;
  double bytes = job.result + frontEnd.bytesPerJob;
  if (run.compared) bytes += job.twin;
  if (run.sharded) bytes += job.shardRecord;
  if (series) bytes += job.seriesPeriod * Tool::ExpectedPeriods(settings);
  return bytes;
}

template <class Tool>
void RefuseJobsBeyondMemory(const JobSet<typename Tool::Settings>& jobSet, bool series,
                            const FrontEndMemory& frontEnd = {},
                            std::optional<std::uint64_t> available = AvailableMemory()) {
  if (!available) return;
  const RunOptions& run = jobSet.run;
  const double jobs = run.shard.JobCount(run.jobs);
  double perJobOfEach = 0.0;  // one job of every combination
  for (const auto& settings : jobSet.combinations)
    perJobOfEach += BytesOfAJob<Tool>(run, settings, series, frontEnd);
  const double needed = jobs * perJobOfEach;
  if (needed <= static_cast<double>(*available)) return;
  const auto most = static_cast<std::uint64_t>(static_cast<double>(*available) / perJobOfEach);
  const std::string combinations =
      std::to_string(jobSet.combinations.size()) +
      (jobSet.combinations.size() == 1 ? " combination" : " combinations");
  throw UsageError(setting_text::Refusal(
      Tool::kJobs.option, std::to_string(run.jobs),
      "is too many for the memory here: " + combinations + " of " + std::to_string(run.jobs) +
          " jobs" +
          (run.sharded ? " (" + std::to_string(run.shard.JobCount(run.jobs)) + " in this shard)"
                       : "") +
          " would hold about " + MemoryText(needed) + " in their results" +
          (series ? " and series" : "") + std::string(frontEnd.what) + ", and " +
          MemoryText(static_cast<double>(*available)) + " is available",
      "at most " +
          std::to_string(run.sharded ? most * static_cast<std::uint64_t>(run.shard.count) : most) +
          " jobs per combination here" +
          (jobSet.combinations.size() > 1 ? ", or fewer combinations" : "") +
          (run.sharded ? ", or more shards" : "") + std::string(frontEnd.instead)));
}

}  // namespace ct::cli
