// A whole job set run on worker threads, for every front end that runs job sets itself (the
// command-line tools, the Python and R packages): job j of combination c draws from its own
// source seeded from (seed, c, j) alone, and its result lands in its own slot, so the results
// never depend on how many threads ran the jobs or how they were sharded. Each worker keeps
// one scratch state (the model's) and reuses it from job to job, so nothing is allocated
// while a job runs. A run aimed at a precision runs its jobs in blocks (precision.h), each
// block of every combination still short of its target on all the threads at once. After every
// period a worker asks the watch whether to stop; if so every worker leaves its job at once and
// the run throws Stopped once all have stopped.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/experiment/compared_job.h"
#include "common/experiment/precision.h"
#include "common/experiment/results_gathering.h"
#include "common/experiment/workers.h"
#include "common/job_seed.h"
#include "common/no_observer.h"
#include "common/report/job_set_results.h"
#include "common/report/model_package.h"

namespace ct::experiment {

using ct::report::JobRunner;

// What a front end records period by period besides each job's result, such as clarvel-cli's
// --series: PeriodObserver(c, j) watches the periods of job j of combination c (its own, not
// its twin's). A closed series records nothing.
template <class S>
concept JobSeries = requires(S& series, int combination, int job) {
  { series.IsOpen() } -> std::same_as<bool>;
  series.PeriodObserver(combination, job);
};

struct NoSeries {
  bool IsOpen() const { return false; }
  NoObserver PeriodObserver(int, int) const { return {}; }
};

// How a job set runs: its jobs per combination (with a target, an upper bound), its seed,
// threads, the shard run, the comparison and the precision aimed at.
template <class Tool>
struct JobSetRun {
  int jobs = 1;
  std::uint64_t seed = 0;
  int threads = 1;
  ct::report::Shard shard;
  bool compared = false;
  std::optional<PrecisionTarget> precision;
  std::optional<StatisticOf<Tool>> statistic;  // the precision's
};

template <JobRunner Tool, JobSeries Series>
ct::report::ToolResults<Tool> RunJobSet(const std::vector<typename Tool::Settings>& combinations,
                                        const JobSetRun<Tool>& run, Series& series,
                                        RunWatch& watch) {
  struct Task {
    int combination;
    int job;
  };
  const bool aimed = run.precision.has_value();
  ResultsGathering<Tool> gathering(run.seed, run.jobs, run.shard, combinations, run.compared,
                                   aimed ? std::optional<int>(0) : std::nullopt);
  PrecisionSchedule<Tool> schedule(run.precision, run.statistic, run.jobs, combinations.size());
  std::vector<std::unique_ptr<typename Tool::Scratch>> scratch;
  // A job with its twin runs about twice as long.
  const double runsPerTask = run.compared && ct::report::RunsTwins<Tool> ? 2.0 : 1.0;
  std::vector<double> expectedPeriods(combinations.size());
  for (std::size_t c = 0; c < combinations.size(); ++c)
    expectedPeriods[c] = runsPerTask * Tool::ExpectedPeriods(combinations[c]);

  ct::report::ToolResults<Tool> soFar;  // what the schedule reads between blocks
  for (std::vector<Block> blocks = schedule.NextBlocks(soFar); !blocks.empty();
       blocks = schedule.NextBlocks(soFar)) {
    std::vector<Task> tasks;
    int furthest = 0;
    for (const Block& block : blocks) {
      furthest = std::max(furthest, block.below);
      for (int job = block.from; job < block.below; ++job) {
        if (run.shard.Runs(job)) tasks.push_back(Task{static_cast<int>(block.combination), job});
      }
    }
    gathering.Grow(aimed ? furthest : run.shard.JobCount(run.jobs));
    const int taskCount = static_cast<int>(tasks.size());
    const int workers = std::max(1, std::min(run.threads, taskCount));
    while (static_cast<int>(scratch.size()) < workers)
      scratch.push_back(std::make_unique<typename Tool::Scratch>());
    std::vector<double> taskPeriods;
    taskPeriods.reserve(tasks.size());
    for (const Task& task : tasks)
      taskPeriods.push_back(expectedPeriods[static_cast<std::size_t>(task.combination)]);
    watch.Begin(taskPeriods, workers);

    RunOnWorkers(
        workers, taskCount,
        [&](int worker, int taskIndex) {
          const Task& task = tasks[static_cast<std::size_t>(taskIndex)];
          const auto c = static_cast<std::size_t>(task.combination);
          auto observer = series.PeriodObserver(task.combination, task.job);
          const auto periodDone = [&](const auto&) {
            watch.StopIfRequested();  // leaves the job between two periods
            watch.PeriodDone(worker);
          };
          auto done = RunComparedJob<Tool>(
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
        watch);
    if (aimed) soFar = gathering.ResultsSoFar();
  }
  for (std::size_t c = 0; c < combinations.size(); ++c)
    gathering.SetPrecision(c, schedule.Outcome(c));
  return gathering.TakeResults();
}

template <JobRunner Tool>
ct::report::ToolResults<Tool> RunJobSet(const std::vector<typename Tool::Settings>& combinations,
                                        const JobSetRun<Tool>& run, RunWatch& watch) {
  NoSeries none;
  return RunJobSet<Tool>(combinations, run, none, watch);
}

}  // namespace ct::experiment
