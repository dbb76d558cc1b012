/*
 * Reads one statistic of a report into optional numbers, refusing a null mean or sd once some job
 * has finished, and hands them on as a chart point.
 */
#include "common/experiment/report_reading.h"

#include <utility>

namespace ct::experiment {

using ct::report::Record;

std::optional<double> ReadReportNumber(const Record& field, bool anyFinished) {
  if (field.json().is_null()) {
    if (anyFinished) field.Refuse("is null, though some job finished");
    return std::nullopt;
  }
  return field.Real();
}

ReportStatistic ReadReportStatistic(const Record& statistic, bool anyFinished) {
  ReportStatistic read;
  read.mean = ReadReportNumber(statistic.Field("mean"), anyFinished);
  // Read only for its check; the value is dropped.
  ReadReportNumber(statistic.Field("sd"), anyFinished);
  if (const std::optional<Record> ci95 = statistic.OptionalField("ci95")) {
    // Unlike the mean, a null here is accepted even with finished jobs, since one job gives no
    // interval.
    if (!ci95->json().is_null()) read.ci95 = ci95->Real();
  }
  return read;
}

MeanPoint PointOf(std::string label, int x, std::string facet, const ReportStatistic& statistic,
                  std::size_t n) {
  return MeanPoint{std::move(label), x, std::move(facet), statistic.mean, statistic.ci95, n};
}

}  // namespace ct::experiment
