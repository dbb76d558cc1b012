/*
 * Turns a job set's results into plots. Each combination is summarized once; its level statistics
 * become points of the share and score figures, and its finished jobs' periods go into one
 * histogram for all combinations. Differences from no bias are gathered in the same pass and
 * returned only if some combination has them.
 */
#include "organisation/job_set/clarvel_job_set.h"

#include <string>
#include <utility>

#include "organisation/job_set/clarvel_summary.h"

namespace ct::organisation {

namespace {

using ct::experiment::Figure;
using ct::experiment::PointOf;

struct LevelFigures {
  Figure share;
  Figure score;
};

// The suffix keeps the names of the difference figures apart from those of the plain ones, as in
// women-share and women-share-difference.
LevelFigures Named(bool differences) {
  const std::string suffix = differences ? "-difference" : "";
  return {ct::experiment::MeansFigure("women-share" + suffix, differences),
          ct::experiment::MeansFigure("mean-score" + suffix, differences)};
}

void AddLevels(LevelFigures& figures, const std::string& label,
               const std::array<LevelSummary, kLevels + 1>& levels) {
  for (int level = 1; level <= kLevels; ++level) {
    figures.share.means.push_back(PointOf(label, level, "", levels[level].womenShare));
    figures.score.means.push_back(PointOf(label, level, "", levels[level].meanScore));
  }
}

}  // namespace

std::vector<Figure> ClarvelJobSet::Figures(
    const ct::report::JobSetResults<Settings, JobResult>& results) {
  LevelFigures levels = Named(false);
  LevelFigures effects = Named(true);
  bool compared = false;
  std::vector<std::pair<std::string, std::vector<double>>> periods;
  for (const auto& combination : results.combinations) {
    const std::string label = CombinationLabel(kClarvelSchema, combination.settings);
    const ClarvelSummary summary = SummarizeCombination(combination);
    AddLevels(levels, label, summary.levels);
    // This reference is good only until the next emplace_back, which may move the vector's
    // elements. A combination with no finished job still gets its entry, with an empty list.
    auto& taken = periods.emplace_back(label, std::vector<double>()).second;
    for (const ClarvelJobResult& job : combination.jobs) {
      if (job.finished) taken.push_back(job.periods);
    }
    if (summary.biasEffect) {
      compared = true;
      AddLevels(effects, label, summary.biasEffect->levels);
    }
  }
  Figure histogram = ct::experiment::MeansFigure("periods");
  histogram.histogram = ct::experiment::SharedHistogram(periods, 1.0);
  std::vector<Figure> figures{std::move(levels.share), std::move(levels.score),
                              std::move(histogram)};
  // The result holds three figures without a comparison and five with one, the differences last.
  if (compared) {
    figures.push_back(std::move(effects.share));
    figures.push_back(std::move(effects.score));
  }
  return figures;
}

}  // namespace ct::organisation
