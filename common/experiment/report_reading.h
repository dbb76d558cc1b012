// Reading back a report the tools wrote (--format json, of a run or of merge) to draw what it
// holds: every statistic checked as merge checks a record, so a file the tools did not write
// is refused naming the field at fault.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "common/experiment/figures.h"
#include "common/report/record_reader.h"

namespace ct::experiment {

// A mean of the report and the half-width of its interval: numbers, or null where no job
// finished; the half-width also null below two jobs, and absent from reports of the tools'
// versions before it.
struct ReportStatistic {
  std::optional<double> mean;
  std::optional<double> ci95;
};

ReportStatistic ReadReportStatistic(const ct::report::Record& statistic, bool anyFinished);

// A number of the report's statistics: null where no job finished, else a number.
std::optional<double> ReadReportNumber(const ct::report::Record& field, bool anyFinished);

MeanPoint PointOf(std::string label, int x, std::string facet, const ReportStatistic& statistic,
                  std::size_t n);

}  // namespace ct::experiment
