// What each chart of Clarvel's window shows now, in words and as a table, for the page's
// accessible names and the charts' data tables: made from the same numbers the charts are
// drawn from (organisation_charts.h), after each job and each change of a chart.
#pragma once

#include <vector>

#include "common/ui/chart_description.h"
#include "organisation/model/organisation.h"

namespace ct::organisation {

// The three charts: the shape's head-counts, the women's share and the mean score per level,
// top level first; before the first period the charts' initial state.
std::vector<ChartDescription> DescribeClarvelCharts(const Organisation& org, Shape shape);

}  // namespace ct::organisation
