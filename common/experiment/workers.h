// The worker threads a job set runs on, for every front end that runs whole job sets (the
// command-line tools, the Python and R packages): tasks handed out one at a time, a watch that
// is told how the tasks go and that may ask the run to stop, and on the calling thread a look
// a few times a second (a progress bar, a binding's look for Ctrl-C). What a front end does
// about a stop, a signal or a progress bar is its own: it fills RunWatch.
#pragma once

#include <functional>
#include <stdexcept>
#include <vector>

namespace ct::experiment {

// Thrown out of a run that its watch asked to stop, once every worker has stopped.
class Stopped : public std::runtime_error {
 public:
  Stopped() : std::runtime_error("stopped") {}
};

class RunWatch {
 public:
  virtual ~RunWatch() = default;

  // Before any task: the periods each task is expected to run, and the workers.
  virtual void Begin(const std::vector<double>& taskPeriods, int workers) {
    (void)taskPeriods;
    (void)workers;
  }
  // Whether the run must stop: read by every worker between two periods, from any thread.
  virtual bool StopRequested() const { return false; }
  virtual void TaskStarted(int worker, int task) {
    (void)worker;
    (void)task;
  }
  virtual void PeriodDone(int worker) { (void)worker; }
  virtual void TaskDone(int worker) { (void)worker; }
  // On the calling thread, a few times a second while the workers run.
  virtual void Poll() {}
  // On the calling thread, once every worker has ended, however the run ended.
  virtual void End() {}

  // Throws Stopped where the run must stop.
  void StopIfRequested() const {
    if (StopRequested()) throw Stopped();
  }
};

// Every core the machine has.
int AllCores();

// Calls work(worker, task) once for every task 0..taskCount-1 on `workers` threads (worker
// 0..workers-1) and returns when all are done. The first exception a task throws stops the
// others after their current task and is thrown again here once all threads have ended; a
// stop the watch asks for ends the run with Stopped, also between two tasks.
void RunOnWorkers(int workers, int taskCount, const std::function<void(int worker, int task)>& work,
                  RunWatch& watch);

}  // namespace ct::experiment
