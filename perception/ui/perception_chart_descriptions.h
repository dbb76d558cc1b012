// What each chart of the perception windows shows now, in words and as a table, for the
// page's accessible names and the charts' data tables: made from the same numbers the charts
// are drawn from (perception_charts.h), after each job and each change of a chart.
#pragma once

#include <vector>

#include "common/ui/chart_description.h"
#include "perception/model/job_state.h"
#include "perception/model/population_distributions.h"
#include "perception/model/tamsel2_job_state.h"

namespace ct::perception {

// The population distribution selected, the perceived distributions of the current period
// and the measures over the periods shown.
std::vector<ChartDescription> DescribePerceptionCharts(const JobState& state,
                                                       PopulationDistribution shown);

// Tamsel2's charts: as above while its job runs; the averages over all runs once it has ended.
std::vector<ChartDescription> DescribeTamsel2Charts(const batch::BatchJobState& state,
                                                    PopulationDistribution shown);

}  // namespace ct::perception
