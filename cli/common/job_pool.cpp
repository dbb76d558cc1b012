#include "cli/common/job_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/common/progress_bar.h"

namespace ct::cli {

int AllCores() {
  return std::max(1u, std::thread::hardware_concurrency());
}

void RunOnWorkers(int taskCount, int workers, const std::function<void(int worker, int task)>& work,
                  ProgressBar* progress) {
  workers = std::max(1, std::min(workers, taskCount));
  std::atomic<int> nextTask{0};
  std::atomic<int> finishedTasks{0};
  std::mutex mutex;
  std::condition_variable changed;
  std::exception_ptr failure;

  auto worker = [&](int self) {
    try {
      for (int task = nextTask++; task < taskCount; task = nextTask++) {
        work(self, task);
        ++finishedTasks;
        if (progress != nullptr) {
          const std::lock_guard lock(mutex);
          changed.notify_one();
        }
      }
    } catch (...) {
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      nextTask = taskCount;  // the others stop after their current job
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers));
  for (int self = 0; self < workers; ++self)
    threads.emplace_back(worker, self);
  if (progress != nullptr) {
    std::unique_lock lock(mutex);
    while (finishedTasks < taskCount && !failure) {
      changed.wait(lock, [&] { return finishedTasks != progress->Shown() || failure; });
      progress->Show(finishedTasks);
    }
  }
  for (std::thread& thread : threads)
    thread.join();
  if (progress != nullptr) progress->Finish();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace ct::cli
