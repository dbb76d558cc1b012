// Runs the jobs of a job set on worker threads. Job j of combination c draws from its own
// source seeded from (seed, c, j) alone, and its result lands in its own slot of a table
// sized before the first job starts, so the results never depend on how many threads ran
// the jobs or how they were sharded. Each worker keeps one scratch state (the model's
// state) and reuses it from job to job, so nothing is allocated while a job runs. After
// every period a worker looks whether SIGINT or SIGTERM has asked the tool to stop; if so,
// every worker leaves its job at once and the run throws Interrupted once all have stopped.
#pragma once

#include <algorithm>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "cli/common/interruption.h"
#include "cli/common/options.h"
#include "cli/common/progress.h"
#include "common/experiment/compared_job.h"
#include "common/experiment/results_gathering.h"
#include "common/job_seed.h"
#include "common/no_observer.h"
#include "common/report/job_set_results.h"

namespace ct::cli {

using ct::JobSeed;
using ct::SplitMix64;
using ct::report::ToolResults;

// The seed when --seed is not given; it is written into every result so that the run can
// be repeated.
inline std::uint64_t ClockSeed() {
  return SplitMix64(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

// Number of workers when --threads is not given: every core.
int AllCores();

// What the job pool needs of a tool: its settings, its job's raw result, the scratch state a
// worker reuses from job to job, one whole job, which tells an observer after each period
// (as the model's own job loop does) and ends when the observer throws, and the periods a
// job of given settings is expected to run, for the progress bar.
template <class T>
concept JobRunner = std::default_initializable<typename T::Scratch> &&
    std::default_initializable<typename T::JobResult> &&
    requires(typename T::Scratch& scratch, const typename T::Settings& settings,
             std::uint64_t seed) {
  { T::RunJob(scratch, settings, seed, NoObserver{}) } -> std::same_as<typename T::JobResult>;
  { T::ExpectedPeriods(settings) } -> std::convertible_to<double>;
};

// What a tool records period by period besides each job's result, such as Clarvel's
// --series: PeriodObserver(c, j) watches the periods of job j of combination c; once every
// job has run, Write writes the records to a temporary file and Publish puts it in place.
// A closed series records nothing.
template <class S>
concept JobSeries = requires(S& series, int combination, int job, std::uint64_t seed) {
  { series.IsOpen() } -> std::same_as<bool>;
  series.PeriodObserver(combination, job);
  series.Write(seed);
  series.Publish();
};

struct NoSeries {
  bool IsOpen() const { return false; }
  NoObserver PeriodObserver(int, int) const { return {}; }
  void Write(std::uint64_t) const {}
  void Publish() const {}
};

// Calls work(worker, task) once for every task of the progress on `workers` threads (worker
// 0..workers-1), and returns when all are done; the first exception thrown by a task stops
// the others after their current task and is thrown again here once all threads have
// ended. A signal that asks the tool to stop ends it with Interrupted, also when it comes
// between two tasks. While standard error is a terminal, a progress bar labelled
// progressLabel is drawn there; none if it is empty.
void RunOnWorkers(int workers, WorkProgress& progress,
                  const std::function<void(int worker, int task)>& work,
                  std::string_view progressLabel);

// Runs the jobs of the job set's shard, each one's periods watched by the series; with the
// comparison, a tool that runs twins runs each job's twin right after it, on the same job
// seed (the series records the jobs' own periods alone).
template <JobRunner Tool, JobSeries Series>
ToolResults<Tool> RunJobs(const JobSet<typename Tool::Settings>& jobSet,
                          std::string_view progressLabel, Series& series) {
  const RunOptions& run = jobSet.run;
  struct Task {
    int combination;
    int job;
  };
  std::vector<Task> tasks;
  ct::experiment::ResultsGathering<Tool> gathering(run.seed, run.jobs, run.shard,
                                                   jobSet.combinations, run.compared);
  const int shardJobs = run.shard.JobCount(run.jobs);
  tasks.reserve(jobSet.combinations.size() * static_cast<std::size_t>(shardJobs));
  for (std::size_t c = 0; c < jobSet.combinations.size(); ++c) {
    for (int slot = 0; slot < shardJobs; ++slot)
      tasks.push_back(Task{static_cast<int>(c), run.shard.Job(slot)});
  }
  const int taskCount = static_cast<int>(tasks.size());
  const int workers = std::max(1, std::min(run.threads, taskCount));
  std::vector<std::unique_ptr<typename Tool::Scratch>> scratch;
  for (int worker = 0; worker < workers; ++worker)
    scratch.push_back(std::make_unique<typename Tool::Scratch>());
  // A job with its twin runs about twice as long.
  const double runsPerTask = run.compared && ct::report::RunsTwins<Tool> ? 2.0 : 1.0;
  std::vector<double> expectedPeriods(jobSet.combinations.size());
  for (std::size_t c = 0; c < jobSet.combinations.size(); ++c)
    expectedPeriods[c] = runsPerTask * Tool::ExpectedPeriods(jobSet.combinations[c]);
  std::vector<double> taskPeriods;
  taskPeriods.reserve(tasks.size());
  for (const Task& task : tasks)
    taskPeriods.push_back(expectedPeriods[static_cast<std::size_t>(task.combination)]);
  WorkProgress progress(std::move(taskPeriods), workers);

  RunOnWorkers(
      workers, progress,
      [&](int worker, int taskIndex) {
        const Task& task = tasks[static_cast<std::size_t>(taskIndex)];
        const auto c = static_cast<std::size_t>(task.combination);
        auto observer = series.PeriodObserver(task.combination, task.job);
        const auto periodDone = [&](const auto&) {
          StopIfInterrupted();  // leaves the job between two periods
          progress.PeriodDone(worker);
        };
        auto done = ct::experiment::RunComparedJob<Tool>(
            *scratch[static_cast<std::size_t>(worker)], gathering.settings(c),
            JobSeed(run.seed, c, static_cast<std::uint64_t>(task.job)), run.compared,
            [&](const auto& state) {
              periodDone(state);
              observer(state);
            },
            periodDone);
        if (done.twin) gathering.PlaceTwin(c, task.job, std::move(*done.twin));
        gathering.Place(c, task.job, std::move(done.result));
      },
      progressLabel);
  return gathering.TakeResults();
}

template <JobRunner Tool>
ToolResults<Tool> RunJobs(const JobSet<typename Tool::Settings>& jobSet,
                          std::string_view progressLabel) {
  NoSeries none;
  return RunJobs<Tool>(jobSet, progressLabel, none);
}

}  // namespace ct::cli
