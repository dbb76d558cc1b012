#include "common/experiment/workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace ct::experiment {

int AllCores() {
  return std::max(1u, std::thread::hardware_concurrency());
}

void RunOnWorkers(int workers, int taskCount, const std::function<void(int worker, int task)>& work,
                  RunWatch& watch) {
  std::atomic<int> nextTask{0};
  std::mutex mutex;
  std::condition_variable changed;
  int workersDone = 0;
  std::exception_ptr failure;

  auto worker = [&](int self) {
    try {
      for (int task = nextTask++; task < taskCount; task = nextTask++) {
        watch.StopIfRequested();
        watch.TaskStarted(self, task);
        work(self, task);
        watch.TaskDone(self);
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
  {
    // The watch looks a few times a second, so that a long job shows its periods going by and
    // a binding sees Ctrl-C soon.
    std::unique_lock lock(mutex);
    while (workersDone < workers) {
      changed.wait_for(lock, std::chrono::milliseconds(100));
      if (!failure) {
        lock.unlock();
        watch.Poll();
        lock.lock();
      }
    }
  }
  for (std::thread& thread : threads)
    thread.join();
  watch.End();
  if (failure) std::rethrow_exception(failure);
  watch.StopIfRequested();  // a stop after the last job: its results are not written either
}

}  // namespace ct::experiment
