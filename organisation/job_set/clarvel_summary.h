// What a combination of Clarvel jobs gave, across its jobs: the periods per job and, per
// level, the women's share and the mean score at the end of a job, each with its 95 %
// interval; with the comparison, each job less its twin without bias, level by level. The
// statistics are of the finished jobs alone: a job stopped at the period limit would pull
// the periods down to the limit and show its levels half-way through. The reports and the
// experiment page's plots are made from these summaries.
#pragma once

#include <array>
#include <optional>

#include "common/report/summary.h"
#include "organisation/job_set/clarvel_job_set.h"

namespace ct::organisation {

struct LevelSummary {
  int size = 0;
  ct::report::Summary womenShare;
  ct::report::Summary meanScore;
};

// Each job less its twin without bias on the same job seed, over the pairs in which both
// finished.
struct BiasEffect {
  int pairs = 0;
  std::array<LevelSummary, kLevels + 1> levels{};  // size unused
};

struct ClarvelSummary {
  int unfinished = 0;
  bool any = false;  // some job finished: there are statistics
  ct::report::Summary periods;
  std::array<LevelSummary, kLevels + 1> levels{};
  std::optional<BiasEffect> biasEffect;  // with the comparison
};

ClarvelSummary SummarizeCombination(const ClarvelJobSet::Combination& combination);

// A job's women's share of a level at its end.
double WomenShare(const ClarvelJobResult& job, Shape shape, int level);

}  // namespace ct::organisation
