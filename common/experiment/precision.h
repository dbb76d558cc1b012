// Runs that stop at a chosen precision: the jobs of each combination run in blocks until the
// half-width of the 95 % interval of a chosen statistic (a model's: Clarvel's women's share or
// mean score of a level, Tamsel2's M, Pd or Var of a group and period) is at most the target,
// or the job set's jobs (then an upper bound) are all run. The blocks and the stopping test
// depend only on the jobs' values, and so only on the seed and the settings, never on how many
// threads or workers ran them: the tools, the bindings and the page stop every combination
// after the same jobs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/report/job_set_results.h"
#include "common/report/summary.h"

namespace ct::experiment {

using ct::report::PrecisionOutcome;

// The statistic a precision run aims at: its name as the user gives it, and each job's value
// of it (none for a job left out of the model's statistics, such as Clarvel's unfinished).
template <class JobResult, class Settings>
struct Statistic {
  std::string name;
  std::function<std::optional<double>(const JobResult&, const Settings&)> value;
};

// A tool's statistic.
template <class Tool>
using StatisticOf = Statistic<typename Tool::JobResult, typename Tool::Settings>;

struct PrecisionTarget {
  std::string statistic;  // as given: its name and place, "NAME:8"
  double halfWidth = 0.0;
};

// The jobs of a block of a combination: from, up to below.
struct Block {
  std::size_t combination = 0;
  int from = 0;
  int below = 0;
};

// The first block of every combination, enough for a first interval.
inline constexpr int kFirstBlock = 10;

// Where a combination's next block ends, after `run` jobs gave a half-width of `halfWidth`:
// where the interval would be narrow enough if the jobs' spread stays as it is, a tenth
// beyond it, at least kFirstBlock more jobs and at most twice as many, and never past `jobs`.
inline int NextBlockEnd(int run, std::optional<double> halfWidth, double target, int jobs) {
  double wanted = 2.0 * run;
  if (halfWidth && *halfWidth > 0.0) {
    const double ratio = *halfWidth / target;
    wanted = std::ceil(1.1 * run * ratio * ratio);
  }
  const double end = std::clamp(wanted, static_cast<double>(run + kFirstBlock), 2.0 * run);
  return static_cast<int>(std::min(end, static_cast<double>(jobs)));
}

// Each combination's progress towards the target: the blocks it has run, the half-width each
// gave, and whether it is done.
template <class Tool>
class PrecisionSchedule {
 public:
  // No target: every combination runs all its jobs in one block.
  PrecisionSchedule(std::optional<PrecisionTarget> target,
                    std::optional<StatisticOf<Tool>> statistic, int jobs, std::size_t combinations)
      : target_(std::move(target)),
        statistic_(std::move(statistic)),
        jobs_(jobs),
        states_(combinations) {}

  bool aimed() const { return target_.has_value(); }

  // The blocks to run next, given the results of every job run so far (each combination's
  // jobs 0..run-1 in job order); none when every combination is done.
  std::vector<Block> NextBlocks(const ct::report::ToolResults<Tool>& results) {
    std::vector<Block> blocks;
    for (std::size_t c = 0; c < states_.size(); ++c) {
      State& state = states_[c];
      if (state.done) continue;
      if (state.run > 0) {
        if (!target_) {
          state.done = true;
          continue;
        }
        Assess(state, results.combinations[c]);
        if (state.done) continue;
      }
      const int end = !target_ ? jobs_
                      : state.run == 0
                          ? std::min(kFirstBlock, jobs_)
                          : NextBlockEnd(state.run, state.halfWidth, target_->halfWidth, jobs_);
      blocks.push_back({c, state.run, end});
      state.run = end;
    }
    return blocks;
  }

  // What a combination reached: its statistic's half-width after its jobs, and whether that
  // met the target (none without a target).
  std::optional<PrecisionOutcome> Outcome(std::size_t c) const {
    if (!target_) return std::nullopt;
    const State& state = states_[c];
    return PrecisionOutcome{target_->statistic, target_->halfWidth, state.halfWidth, state.reached};
  }

  // Each combination's half-width after each block: (jobs run, half-width) in order.
  const std::vector<std::pair<int, std::optional<double>>>& History(std::size_t c) const {
    return states_[c].history;
  }

 private:
  struct State {
    int run = 0;  // jobs 0..run-1 handed out
    bool done = false;
    bool reached = false;
    std::optional<double> halfWidth;
    std::vector<std::pair<int, std::optional<double>>> history;
  };

  template <class Combination>
  void Assess(State& state, const Combination& combination) {
    std::vector<double> values;
    for (std::size_t job = 0;
         job < combination.jobs.size() && job < static_cast<std::size_t>(state.run); ++job) {
      if (auto value = statistic_->value(combination.jobs[job], combination.settings))
        values.push_back(*value);
    }
    state.halfWidth = ct::report::Summarize(values).ci95;
    state.history.emplace_back(state.run, state.halfWidth);
    state.reached = state.halfWidth && *state.halfWidth <= target_->halfWidth;
    state.done = state.reached || state.run >= jobs_;
  }

  std::optional<PrecisionTarget> target_;
  std::optional<StatisticOf<Tool>> statistic_;
  int jobs_;
  std::vector<State> states_;
};

}  // namespace ct::experiment
