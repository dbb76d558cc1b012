// Job sets too large for the memory at hand, refused before any job runs: a run keeps every
// job's raw result until its report is made (a shard its records' text besides, clarvel-cli's
// --series every period of every job, a binding its jobs' table), so a job count past what
// fits would end, hours later, in a failed allocation. The refusal names --jobs, what it would
// take and what there is, and the most jobs per combination that fit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/common/available_memory.h"
#include "cli/common/option_values.h"
#include "cli/common/options.h"
#include "common/experiment/partial_result_text.h"
#include "common/experiment/period_series.h"
#include "common/report/job_set_results.h"

namespace ct::cli {

// What a job of a model holds until the report is written, in bytes: its raw result, its
// twin's where the comparison runs one, its record in a shard's partial result, and one
// period of its series where the model records one.
struct MemoryOfAJob {
  double result = 0.0;
  double twin = 0.0;
  double shardRecord = 0.0;
  double seriesPeriod = 0.0;
};

// A number of a record or a series row as written: up to 17 digits, a point and a sign, where
// the zeros of a record made empty take one.
inline constexpr double kCharactersOfANumber = 19.0;

// The numbers of a record: its leaves.
inline std::size_t NumbersIn(const nlohmann::json& record) {
  if (!record.is_structured()) return record.is_number() ? 1 : 0;
  std::size_t numbers = 0;
  for (const auto& item : record)
    numbers += NumbersIn(item);
  return numbers;
}

// The memory of a model's job, from the model's own types and records, as measured (the peak
// resident set of 200,000 jobs less that of 1,000, /usr/bin/time -f %M, per job): the raw
// result and the summaries' values take 1.2 times the result's size (Clarvel: 0.14 KB a job
// measured, 0.27 KB with its twin; Tamsel2: 0.52 KB); a shard's record its text (Clarvel 0.31
// KB more, Tamsel2 0.6 KB); a period of a series its record and twice its rows' text, the
// text growing in a string that doubles (Clarvel: 54 KB a job of about 50 periods).
template <class Tool>
MemoryOfAJob MemoryOfAJobOf() {
  using JobResult = typename Tool::JobResult;
  MemoryOfAJob memory;
  memory.result = 1.2 * static_cast<double>(sizeof(JobResult));
  if constexpr (ct::report::RunsTwins<Tool>) memory.twin = static_cast<double>(sizeof(JobResult));
  const typename Tool::Settings settings{};
  const nlohmann::json record = ct::experiment::JobRecord<Tool>(0, JobResult{}, nullptr, settings);
  memory.shardRecord = static_cast<double>(record.dump().size()) +
                       kCharactersOfANumber * static_cast<double>(NumbersIn(record));
  if constexpr (ct::experiment::RecordsSeries<Tool>) {
    std::string rows;
    Tool::AppendSeriesRows(rows, settings, 0, 0,
                           std::vector<typename Tool::PeriodRecord>{typename Tool::PeriodRecord{}},
                           ShownFields::All());
    const auto lines = static_cast<double>(std::count(rows.begin(), rows.end(), '\n'));
    memory.seriesPeriod = static_cast<double>(sizeof(typename Tool::PeriodRecord)) +
                          2.0 * (static_cast<double>(rows.size()) + kCharactersOfANumber * lines);
  }
  return memory;
}

// What a front end holds of each job besides, such as a binding's table of the jobs' records,
// and what to ask for instead.
struct FrontEndMemory {
  double bytesPerJob = 0.0;
  std::string_view what;     // " and the jobs' table"
  std::string_view instead;  // "; clarvel_report(...) needs about ..."
};

// The bytes a job of a combination holds in this run.
template <class Tool>
double BytesOfAJob(const MemoryOfAJob& job, const RunOptions& run,
                   const typename Tool::Settings& settings, bool series,
                   const FrontEndMemory& frontEnd) {
  double bytes = job.result + frontEnd.bytesPerJob;
  if (run.compared) bytes += job.twin;
  if (run.sharded) bytes += job.shardRecord;
  if (series) bytes += job.seriesPeriod * Tool::ExpectedPeriods(settings);
  return bytes;
}

// job: what a job of the model holds (MemoryOfAJobOf, unless told).
template <class Tool>
void RefuseJobsBeyondMemory(const JobSet<typename Tool::Settings>& jobSet, bool series,
                            const FrontEndMemory& frontEnd = {},
                            std::optional<std::uint64_t> available = AvailableMemory(),
                            const MemoryOfAJob& job = MemoryOfAJobOf<Tool>()) {
  if (!available) return;
  const RunOptions& run = jobSet.run;
  const double jobs = run.shard.JobCount(run.jobs);
  double perJobOfEach = 0.0;  // one job of every combination
  for (const auto& settings : jobSet.combinations)
    perJobOfEach += BytesOfAJob<Tool>(job, run, settings, series, frontEnd);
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
