// Runs the jobs of a batch on worker threads: each worker takes the next job from an
// atomic counter and writes its result into that job's own slot of a pre-sized array, so
// results land in job order whatever thread ran them and however many there are.
#pragma once

#include <functional>

namespace ct::cli {

class ProgressBar;

// Number of workers when --threads is not given: every core.
int AllCores();

// Calls work(worker, task) once for every task 0..taskCount-1 on `workers` threads
// (worker 0..workers-1), and returns when all are done. A worker's own scratch state can
// be kept by the caller in a table indexed by worker. progress, if given, is advanced as
// tasks finish.
void RunOnWorkers(int taskCount, int workers, const std::function<void(int worker, int task)>& work,
                  ProgressBar* progress);

}  // namespace ct::cli
