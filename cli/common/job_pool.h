// A tool's job set run on worker threads (common/experiment/job_set_run.h), watched as a tool
// watches it: SIGINT and SIGTERM ask the workers to stop between two periods, and the run
// throws Interrupted once all have stopped; while standard error is a terminal, a progress bar
// is drawn there.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/common/interruption.h"
#include "cli/common/options.h"
#include "cli/common/progress.h"
#include "common/experiment/job_set_run.h"
#include "common/experiment/model_figures.h"
#include "common/job_seed.h"
#include "common/report/job_set_results.h"

namespace ct::cli {

using ct::JobSeed;
using ct::SplitMix64;
using ct::experiment::AllCores;
using ct::experiment::JobRunner;
using ct::experiment::JobSeries;
using ct::report::ToolResults;

// The seed when --seed is not given; it is written into every result so that the run can
// be repeated.
inline std::uint64_t ClockSeed() {
  return SplitMix64(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

// What a tool records period by period besides each job's result, such as clarvel-cli's
// --series: once every job has run, Write writes the records to a temporary file and Publish
// puts it in place.
template <class S>
concept ToolSeries = JobSeries<S> && requires(S& series, std::uint64_t seed) {
  series.Write(seed);
  series.Publish();
};

struct NoSeries : ct::experiment::NoSeries {
  void Write(std::uint64_t) const {}
  void Publish() const {}
};

// A tool's watch of its workers: the signals' flag, and the progress bar labelled
// progressLabel (none if it is empty).
class ToolWatch final : public ct::experiment::RunWatch {
 public:
  explicit ToolWatch(std::string_view progressLabel) : label_(progressLabel) {}

  void Begin(const std::vector<double>& taskPeriods, int workers) override;
  bool StopRequested() const override { return InterruptionRequested(); }
  void TaskStarted(int worker, int task) override { progress_->TaskStarted(worker, task); }
  void PeriodDone(int worker) override { progress_->PeriodDone(worker); }
  void TaskDone(int worker) override { progress_->TaskDone(worker); }
  void Poll() override;
  void End() override;

 private:
  std::string label_;
  std::optional<WorkProgress> progress_;
  std::optional<ProgressBar> bar_;
};

// The run as its options give it, the precision's statistic found by the tool.
template <class Tool>
ct::experiment::JobSetRun<Tool> RunOf(const RunOptions& options) {
  ct::experiment::JobSetRun<Tool> run;
  run.jobs = options.jobs;
  run.seed = options.seed;
  run.threads = options.threads;
  run.shard = options.shard;
  run.compared = options.compared;
  if constexpr (requires { Tool::kMeasures; }) {
    if (options.precision) {
      run.precision = ct::experiment::PrecisionTarget{options.statistic, *options.precision};
      run.statistic = ct::experiment::FindModelStatistic<Tool>(options.statistic);
    }
  }
  return run;
}

// Runs the jobs of the job set's shard, each one's periods watched by the series.
template <JobRunner Tool, JobSeries Series>
ToolResults<Tool> RunJobs(const JobSet<typename Tool::Settings>& jobSet,
                          std::string_view progressLabel, Series& series) {
  ToolWatch watch(progressLabel);
  try {
    return ct::experiment::RunJobSet<Tool>(jobSet.combinations, RunOf<Tool>(jobSet.run), series,
                                           watch);
  } catch (const ct::experiment::Stopped&) {
    throw Interrupted();
  }
}

template <JobRunner Tool>
ToolResults<Tool> RunJobs(const JobSet<typename Tool::Settings>& jobSet,
                          std::string_view progressLabel) {
  NoSeries none;
  return RunJobs<Tool>(jobSet, progressLabel, none);
}

}  // namespace ct::cli
