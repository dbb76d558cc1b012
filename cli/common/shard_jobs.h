// Runs the jobs of one shard of a batch, for every combination of the settings, on worker
// threads. Job j of combination c draws from its own source seeded from (seed, c, j), and
// its result lands in slot [c][j] of a table sized before the first job starts, so the
// table is the same whatever the number of threads. Slots of other shards' jobs stay
// default.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/common/job_pool.h"
#include "cli/common/job_seed.h"
#include "cli/common/progress_bar.h"
#include "cli/common/shard.h"

namespace ct::cli {

// runJob(Scratch& scratch, int combination, int job, std::uint64_t jobSeed) -> JobResult.
// Each worker owns one Scratch (the model's state, reused from job to job). A progress bar
// labelled progressLabel is drawn while standard error is a terminal; none if it is empty.
template <class Scratch, class JobResult, class RunJob>
std::vector<std::vector<JobResult>> RunShardJobs(int combinations, int jobs, const Shard& shard,
                                                 std::uint64_t seed, int threads,
                                                 const std::string& progressLabel,
                                                 const RunJob& runJob) {
  struct Task {
    int combination;
    int job;
  };
  std::vector<Task> tasks;
  for (int c = 0; c < combinations; ++c) {
    for (int job = 0; job < jobs; ++job) {
      if (shard.Runs(job)) tasks.push_back(Task{c, job});
    }
  }
  std::vector<std::vector<JobResult>> results(
      static_cast<std::size_t>(combinations),
      std::vector<JobResult>(static_cast<std::size_t>(jobs)));
  const int taskCount = static_cast<int>(tasks.size());
  const int workers = std::max(1, std::min(threads, taskCount));
  std::vector<std::unique_ptr<Scratch>> scratch;
  for (int worker = 0; worker < workers; ++worker)
    scratch.push_back(std::make_unique<Scratch>());

  std::optional<ProgressBar> progress;
  if (!progressLabel.empty() && ProgressBar::Wanted()) progress.emplace(progressLabel, taskCount);
  RunOnWorkers(
      taskCount, workers,
      [&](int worker, int taskIndex) {
        const Task& task = tasks[static_cast<std::size_t>(taskIndex)];
        results[static_cast<std::size_t>(task.combination)][static_cast<std::size_t>(task.job)] =
            runJob(*scratch[static_cast<std::size_t>(worker)], task.combination, task.job,
                   JobSeed(seed, static_cast<std::uint64_t>(task.combination),
                           static_cast<std::uint64_t>(task.job)));
      },
      progress ? &*progress : nullptr);
  return results;
}

}  // namespace ct::cli
