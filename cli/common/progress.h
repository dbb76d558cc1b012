// How far a job set has come, for the progress bar on standard error. Jobs are weighed by the
// periods they are expected to run, and a job's periods count as they run, so the bar moves
// through a long job too and its estimate of the time left holds for slow settings, where a
// few jobs take long, as for fast ones.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ct::cli {

class WorkProgress {
 public:
  // expectedPeriods: for each task, the periods it is expected to run (at least 1 is assumed).
  WorkProgress(std::vector<double> expectedPeriods, int workers);

  // Called by worker `worker` on its own thread.
  void TaskStarted(int worker, int task);
  void PeriodDone(int worker) {
    std::atomic<std::int64_t>& periods = workers_[static_cast<std::size_t>(worker)].periods;
    periods.store(periods.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  void TaskDone(int worker);

  int TasksDone() const;
  int TaskCount() const { return static_cast<int>(expected_.size()); }
  // The share of the expected work done, 0..1; a running task counts its periods up to
  // what it is expected to run.
  double Fraction() const;

 private:
  struct alignas(64) Worker {  // a cache line each: the workers never share one
    std::atomic<int> task{-1};
    std::atomic<std::int64_t> periods{0};
  };

  std::vector<double> expected_;
  double total_ = 0.0;
  std::unique_ptr<Worker[]> workers_;
  int workerCount_ = 0;
  mutable std::mutex mutex_;
  double done_ = 0.0;  // expected periods of the finished tasks
  int tasksDone_ = 0;
};

// "12 s", "3 min", "2 h 5 min": a duration rounded as a person would say it.
std::string RoughDuration(std::chrono::seconds duration);

// The bar, drawn on standard error only while it is a terminal, so that logs and pipes get
// nothing but the results: "<label> [#####.....] done/total jobs, about 3 min left". The time
// left is estimated from the work done so far, once there is enough of it to go by.
class ProgressBar {
 public:
  ProgressBar(std::string_view label, const WorkProgress& progress);

  static bool Wanted();
  void Show();
  void Finish();  // clears the bar's line

 private:
  std::string label_;
  const WorkProgress& progress_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace ct::cli
