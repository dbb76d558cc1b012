// What each chart of a program's window shows now, in words and as a table, for the page's
// accessible names and the charts' data tables: made from the same numbers the charts are
// drawn from, after each job and each change of a chart.
#pragma once

#include <string>
#include <vector>

#include "organisation/model/organisation.h"
#include "perception/model/tamsel2_job_state.h"
#include "perception/model/job_state.h"
#include "perception/model/population_distributions.h"

namespace ct::web {

struct ChartDescription {
  std::string paintBox;
  std::string summary;  // one sentence: the chart's title and its numbers
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// Clarvel's three charts: the shape's head-counts, the women's share and the mean score per
// level, top level first; before the first period the charts' initial state.
std::vector<ChartDescription> DescribeClarvelCharts(const organisation::Organisation& org,
                                                    organisation::Shape shape);

// The perception windows' charts: the population distribution selected, the perceived
// distributions of the current period and the measures over the periods shown; Tamsel2's
// averages over all runs once its job has ended.
std::vector<ChartDescription> DescribePerceptionCharts(const perception::JobState& state,
                                                       perception::PopulationDistribution shown);
std::vector<ChartDescription> DescribeTamsel2Charts(const perception::batch::BatchJobState& state,
                                                    perception::PopulationDistribution shown);

}  // namespace ct::web
