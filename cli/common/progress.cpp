/*
 * Weighs tasks by the periods they are expected to run, turns that into a fraction done and draws
 * it with an estimate of the time left. Workers report their running tasks through atomics in
 * their own slots, while the totals of finished tasks are kept under the mutex; ProgressBar just
 * reads both. A worker calls TaskStarted first, then PeriodDone as it goes, then TaskDone.
 */
#include "cli/common/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ct::cli {

WorkProgress::WorkProgress(std::vector<double> expectedPeriods, int workers)
    : expected_(std::move(expectedPeriods)),
      workers_(std::make_unique<Worker[]>(static_cast<std::size_t>(workers))),
      workerCount_(workers) {
  // With every weight at least 1, a zero total means an empty list, which Fraction reports as
  // complete.
  for (double& periods : expected_) {
    periods = std::max(periods, 1.0);
    total_ += periods;
  }
}

void WorkProgress::TaskStarted(int worker, int task) {
  Worker& self = workers_[static_cast<std::size_t>(worker)];
  self.periods.store(0, std::memory_order_relaxed);
  self.task.store(task, std::memory_order_relaxed);
}

void WorkProgress::TaskDone(int worker) {
  Worker& self = workers_[static_cast<std::size_t>(worker)];
  // Takes the task and marks the worker idle in one step. The result is used as an index, so a
  // TaskStarted must have come before.
  const int task = self.task.exchange(-1, std::memory_order_relaxed);
  const std::lock_guard lock(mutex_);
  done_ += expected_[static_cast<std::size_t>(task)];
  ++tasksDone_;
}

int WorkProgress::TasksDone() const {
  const std::lock_guard lock(mutex_);
  return tasksDone_;
}

// With tasks expected to run 100 and 300 periods, the first finished and the second at 150, this
// gives (100 + 150) / 400 = 0.625.
double WorkProgress::Fraction() const {
  if (total_ <= 0.0) return 1.0;
  double done = 0.0;
  {
    const std::lock_guard lock(mutex_);
    done = done_;
  }
  for (int w = 0; w < workerCount_; ++w) {
    const Worker& worker = workers_[static_cast<std::size_t>(w)];
    const int task = worker.task.load(std::memory_order_relaxed);
    if (task < 0) continue;
    // A job may run longer than expected; it counts as all but done until it ends.
    const double expected = expected_[static_cast<std::size_t>(task)];
    done += std::min(static_cast<double>(worker.periods.load(std::memory_order_relaxed)),
                     0.99 * expected);
  }
  return std::clamp(done / total_, 0.0, 1.0);
}

std::string RoughDuration(std::chrono::seconds duration) {
  const long long seconds = duration.count();
  if (seconds < 60) return std::to_string(seconds) + " s";
  // Rounds to the nearest minute before hours are split off: 90 s gives "2 min", 3570 s gives "1 h
  // 0 min".
  const long long minutes = (seconds + 30) / 60;
  if (minutes < 60) return std::to_string(minutes) + " min";
  return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

ProgressBar::ProgressBar(std::string_view label, const WorkProgress& progress)
    : label_(label), progress_(progress), start_(std::chrono::steady_clock::now()) {}

bool ProgressBar::Wanted() {
  return ::isatty(STDERR_FILENO) == 1;
}

void ProgressBar::Show() {
  constexpr int kWidth = 40;
  const double fraction = progress_.Fraction();
  const int filled = static_cast<int>(fraction * kWidth);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '.');
  std::string left;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  // Too early an estimate says more about starting up than about the jobs.
  if (elapsed.count() >= 2.0 && fraction >= 0.01 && fraction < 1.0) {
    // Assumes the rest goes at the average pace so far: 30 s at a quarter done leaves 90 s.
    const double seconds = elapsed.count() * (1.0 - fraction) / fraction;
    left = ", about " +
           RoughDuration(std::chrono::seconds(static_cast<long long>(std::ceil(seconds)))) +
           " left";
  }
  // The closing escape erases what a longer earlier line left behind.
  std::fprintf(stderr, "\r%s [%s] %d/%d jobs%s\033[K", label_.c_str(), bar.c_str(),
               progress_.TasksDone(), progress_.TaskCount(), left.c_str());
  std::fflush(stderr);
}

void ProgressBar::Finish() {
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
}

}  // namespace ct::cli
