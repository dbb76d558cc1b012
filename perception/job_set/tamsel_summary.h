// What a combination of Tamsel2 jobs gave, across its jobs: for each group and period, M, Pd
// and Var (each job's averages over its runs), each with its 95 % interval, and the mean
// number of valid runs; with the comparison, the outgroup's measures less the ingroup's within
// each job, period by period. The reports and the experiment page's plots are made from these
// summaries.
#pragma once

#include <vector>

#include "common/report/summary.h"
#include "perception/job_set/tamsel_job_set.h"

namespace ct::perception::batch {

struct CellSummary {
  int group = 0;
  int period = 0;
  ct::report::Summary M;
  ct::report::Summary Pd;
  ct::report::Summary Var;
  double validRuns = 0.0;  // mean across the jobs
};

// The outgroup less the ingroup in one period, job by job.
struct GroupDifference {
  int period = 0;
  ct::report::Summary M;
  ct::report::Summary Pd;
  ct::report::Summary Var;
};

struct TamselSummary {
  std::vector<CellSummary> cells;            // group by group, periods 1 to 5 within each group
  std::vector<GroupDifference> differences;  // with the comparison: periods 1 to 5
};

TamselSummary SummarizeCombination(const TamselJobSet::Combination& combination);

}  // namespace ct::perception::batch
