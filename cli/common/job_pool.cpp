#include "cli/common/job_pool.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/common/interruption.h"

namespace ct::cli {

int AllCores() {
  return std::max(1u, std::thread::hardware_concurrency());
}

void RunOnWorkers(int workers, WorkProgress& progress,
                  const std::function<void(int worker, int task)>& work,
                  std::string_view progressLabel) {
  const int taskCount = progress.TaskCount();
  std::optional<ProgressBar> bar;
  if (!progressLabel.empty() && ProgressBar::Wanted()) bar.emplace(progressLabel, progress);
  std::atomic<int> nextTask{0};
  std::mutex mutex;
  std::condition_variable changed;
  int workersDone = 0;
  std::exception_ptr failure;

  auto worker = [&](int self) {
    try {
      for (int task = nextTask++; task < taskCount; task = nextTask++) {
        StopIfInterrupted();
        progress.TaskStarted(self, task);
        work(self, task);
        progress.TaskDone(self);
      }
    } catch (...) {
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      nextTask = taskCount;  // the others stop after their current job
    }
    const std::lock_guard lock(mutex);
    ++workersDone;
    changed.notify_one();
  };

  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers));
  for (int self = 0; self < workers; ++self)
    threads.emplace_back(worker, self);
  if (bar) {
    // Redrawn a few times a second, so that a long job shows its periods going by.
    std::unique_lock lock(mutex);
    while (workersDone < workers) {
      changed.wait_for(lock, std::chrono::milliseconds(250));
      if (!failure) bar->Show();
    }
  }
  for (std::thread& thread : threads)
    thread.join();
  if (bar) bar->Finish();
  if (failure) std::rethrow_exception(failure);
  StopIfInterrupted();  // a signal after the last job: its results are not written either
}

}  // namespace ct::cli
