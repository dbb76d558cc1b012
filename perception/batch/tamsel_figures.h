// The experiment page's plots of Tamsel2 jobs as numbers: M, Pd and Var by period, the
// ingroup and the outgroup side by side, each combination's mean with its 95 % interval; with
// the comparison, the outgroup less the ingroup by period. The same plots from a report
// tamsel-cli wrote.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "common/experiment/figures.h"
#include "common/report/record_reader.h"
#include "perception/batch/tamsel_job_set.h"

namespace ct::perception::batch {

// The plots' facets: groups 1 and 2.
inline constexpr std::array<std::string_view, kGroups + 1> kGroupNames{"", "ingroup", "outgroup"};

std::vector<ct::experiment::Figure> TamselFigures(
    const ct::report::ToolResults<TamselJobSet>& results);

// The plots of a report's results (tamsel-cli --format json, of a run or of merge), each entry
// checked as merge checks a record; the jobs behind each entry by entry. Native and builds
// with exceptions only: throws RecordError naming the field at fault.
std::vector<ct::experiment::Figure> TamselReportFigures(const ct::report::Record& results,
                                                        std::vector<int>& finished);

}  // namespace ct::perception::batch
