/*
 * Reduces a combination's jobs to the summaries that the reports print. Finished jobs are picked
 * out first, and the periods and each level's measures are summarized over those alone. If the
 * combination was compared, jobs and twins are then matched by index and their differences
 * summarized in the same way. Every measure goes through one helper, which fills a shared buffer
 * of values.
 */
#include "organisation/job_set/clarvel_summary.h"

#include <cstddef>
#include <vector>

namespace ct::organisation {

namespace {

using ct::report::Summarize;

// A level's measures across jobs, each job's value given by valueOf(job, level).
template <class ValueOf>
ct::report::Summary AcrossJobs(std::size_t jobs, int level, std::vector<double>& values,
                               ValueOf&& valueOf) {
  // The buffer is resized and wholly overwritten on each call, so one allocation can serve all
  // measures and nothing carries over.
  values.resize(jobs);
  for (std::size_t job = 0; job < jobs; ++job)
    values[job] = valueOf(job, level);
  return Summarize(values);
}

}  // namespace

double WomenShare(const ClarvelJobResult& job, Shape shape, int level) {
  // The cast comes before the division, which would otherwise be of integers: 3 women in 12 places
  // give 0.25, not 0.
  return static_cast<double>(job.women[level]) / LevelSizesOf(shape)[level];
}

ClarvelSummary SummarizeCombination(const ClarvelJobSet::Combination& combination) {
  ClarvelSummary summary;
  const Shape shape = combination.settings.shape;
  const auto& sizes = LevelSizesOf(shape);
  // Pointers into combination.jobs, which outlives this call; none of them leaves the function.
  std::vector<const ClarvelJobResult*> finished;
  for (const ClarvelJobResult& job : combination.jobs) {
    if (job.finished) {
      finished.push_back(&job);
    } else {
      ++summary.unfinished;
    }
  }
  summary.any = !finished.empty();
  std::vector<double> values;
  // The periods belong to no level, so 0 is passed and the function ignores it. Its job argument
  // is a position among the finished jobs, not a job number.
  summary.periods = AcrossJobs(finished.size(), 0, values, [&](std::size_t job, int) {
    return static_cast<double>(finished[job]->periods);
  });
  for (int level = 1; level <= kLevels; ++level) {
    LevelSummary& out = summary.levels[level];
    out.size = sizes[level];
    out.womenShare = AcrossJobs(finished.size(), level, values, [&](std::size_t job, int l) {
      return WomenShare(*finished[job], shape, l);
    });
    out.meanScore = AcrossJobs(finished.size(), level, values,
                               [&](std::size_t job, int l) { return finished[job]->meanScore[l]; });
  }
  if (!combination.compared) return summary;

  // The pairs in job order, where both the job and its twin finished.
  std::vector<std::size_t> pairs;
  // Stops at the shorter list, so a job without a twin makes no pair.
  for (std::size_t job = 0; job < combination.jobs.size() && job < combination.twins.size();
       ++job) {
    // If of jobs 0 to 3 job 1 was stopped, and so was the twin of job 2, the pairs are 0 and 3.
    if (combination.jobs[job].finished && combination.twins[job].finished) pairs.push_back(job);
  }
  // Made even when there are no pairs, so that a comparison with 0 pairs stays distinct from no
  // comparison.
  BiasEffect& effect = summary.biasEffect.emplace();
  effect.pairs = static_cast<int>(pairs.size());
  for (int level = 1; level <= kLevels; ++level) {
    LevelSummary& out = effect.levels[level];
    out.size = sizes[level];
    // The difference is taken within each pair before summarizing, so the sd and interval are
    // those of the differences. A share of 0.25 against the twin's 0.40 counts as -0.15.
    out.womenShare = AcrossJobs(pairs.size(), level, values, [&](std::size_t pair, int l) {
      const std::size_t job = pairs[pair];
      return WomenShare(combination.jobs[job], shape, l) -
             WomenShare(combination.twins[job], shape, l);
    });
    out.meanScore = AcrossJobs(pairs.size(), level, values, [&](std::size_t pair, int l) {
      const std::size_t job = pairs[pair];
      return combination.jobs[job].meanScore[l] - combination.twins[job].meanScore[l];
    });
  }
  return summary;
}

}  // namespace ct::organisation
