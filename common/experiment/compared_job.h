// One job of a job set as every front end runs it, and a chunk of consecutive jobs of one
// combination, as the experiment page's workers take them: job j of combination c draws from
// JobSeed(seed, c, j), and with the comparison a tool that runs twins runs the job's twin
// (Tool::TwinOf its settings) on the same job seed right after it. The tools' job pool runs
// its jobs one at a time through RunComparedJob, the page's workers chunk by chunk, so both
// draw the same numbers for the same job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/experiment/partial_result_text.h"
#include "common/job_seed.h"
#include "common/no_observer.h"
#include "common/report/job_set_results.h"

namespace ct::experiment {

using ct::report::RunsTwins;

template <class Tool>
struct ComparedJob {
  typename Tool::JobResult result;
  std::optional<typename Tool::JobResult> twin;  // with the comparison, where the tool runs twins
};

// periodDone(state) after each period of the job, twinPeriodDone(state) after each of its
// twin's.
template <class Tool, class PeriodDone = NoObserver, class TwinPeriodDone = NoObserver>
ComparedJob<Tool> RunComparedJob(typename Tool::Scratch& scratch,
                                 const typename Tool::Settings& settings, std::uint64_t jobSeed,
                                 bool compared, PeriodDone&& periodDone = {},
                                 TwinPeriodDone&& twinPeriodDone = {}) {
  ComparedJob<Tool> job{Tool::RunJob(scratch, settings, jobSeed, periodDone), std::nullopt};
  if constexpr (RunsTwins<Tool>) {
    if (compared) job.twin = Tool::RunJob(scratch, Tool::TwinOf(settings), jobSeed, twinPeriodDone);
  }
  return job;
}

// A job's record as a shard's partial result and a page's worker write it: its number and raw
// values, and its twin's under the tool's field for them.
template <class Tool>
nlohmann::json ComparedJobRecord(int job, const ComparedJob<Tool>& run) {
  return JobRecord<Tool>(job, run.result, run.twin ? &*run.twin : nullptr);
}

// The jobs firstJob .. firstJob + count - 1 of combination c, each record appended to `out`
// ("[{...},{...}]") once its job has ended; nothing is allocated while a job runs.
template <class Tool>
void RunChunk(typename Tool::Scratch& scratch, const typename Tool::Settings& settings,
              std::uint64_t batchSeed, int combination, int firstJob, int count, bool compared,
              std::string& out) {
  out = "[";
  for (int job = firstJob; job < firstJob + count; ++job) {
    const std::uint64_t seed = JobSeed(batchSeed, static_cast<std::uint64_t>(combination),
                                       static_cast<std::uint64_t>(job));
    const ComparedJob<Tool> run = RunComparedJob<Tool>(scratch, settings, seed, compared);
    if (job > firstJob) out += ',';
    out += ComparedJobRecord<Tool>(job, run).dump(-1, ' ', false,
                                                  nlohmann::json::error_handler_t::replace);
  }
  out += ']';
}

}  // namespace ct::experiment
