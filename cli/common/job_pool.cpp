#include "cli/common/job_pool.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ct::cli {

namespace {

// A progress bar on standard error while the jobs run, drawn only when standard error is a
// terminal, so that logs and pipes get nothing but the results.
class ProgressBar {
 public:
  ProgressBar(std::string_view what, int total) : what_(what), total_(total) {}

  static bool Wanted() { return ::isatty(STDERR_FILENO) == 1; }

  int Shown() const { return shown_; }

  void Show(int done) {
    constexpr int kWidth = 40;
    shown_ = done;
    const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "\r%s [%s] %d/%d", what_.c_str(), bar.c_str(), done, total_);
    std::fflush(stderr);
  }

  void Finish() {  // clears the bar's line
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
  }

 private:
  std::string what_;
  int total_;
  int shown_ = 0;
};

}  // namespace

int AllCores() {
  return std::max(1u, std::thread::hardware_concurrency());
}

void RunOnWorkers(int taskCount, int workers, const std::function<void(int worker, int task)>& work,
                  std::string_view progressLabel) {
  std::optional<ProgressBar> progress;
  if (!progressLabel.empty() && ProgressBar::Wanted()) progress.emplace(progressLabel, taskCount);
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
        if (progress) {
          const std::lock_guard lock(mutex);
          changed.notify_one();
        }
      }
    } catch (...) {
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      nextTask = taskCount;  // the others stop after their current job
      changed.notify_one();
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers));
  for (int self = 0; self < workers; ++self)
    threads.emplace_back(worker, self);
  if (progress) {
    std::unique_lock lock(mutex);
    while (finishedTasks < taskCount && !failure) {
      changed.wait(lock, [&] { return finishedTasks != progress->Shown() || failure; });
      progress->Show(finishedTasks);
    }
  }
  for (std::thread& thread : threads)
    thread.join();
  if (progress) progress->Finish();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace ct::cli
