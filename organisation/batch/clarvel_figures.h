// The experiment page's plots of Clarvel jobs as numbers: by level, the women's share and the
// mean score at the end of a job, each combination's mean with its 95 % interval; the periods
// the jobs took as a histogram; with the comparison, each level's difference from no bias. The
// same plots, but the histogram, from a report clarvel-cli wrote.
#pragma once

#include <vector>

#include "common/experiment/figures.h"
#include "common/report/record_reader.h"
#include "organisation/batch/clarvel_job_set.h"

namespace ct::organisation {

std::vector<ct::experiment::Figure> ClarvelFigures(
    const ct::report::ToolResults<ClarvelJobSet>& results);

// The plots of a report's results (clarvel-cli --format json, of a run or of merge), each entry
// checked as merge checks a record; the jobs behind each entry's statistics by entry. Native
// and builds with exceptions only: throws RecordError naming the field at fault.
std::vector<ct::experiment::Figure> ClarvelReportFigures(const ct::report::Record& results,
                                                         std::vector<int>& finished);

}  // namespace ct::organisation
