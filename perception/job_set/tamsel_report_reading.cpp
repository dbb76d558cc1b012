// A report tamsel-cli wrote, read back for the experiment page's plots: each entry's settings
// through the schema, its cells and comparison checked for what the tool writes there.
#include <string>

#include "common/experiment/report_reading.h"
#include "perception/job_set/tamsel_figures.h"
#include "perception/job_set/tamsel_job_set.h"

namespace ct::perception::batch {

namespace {

using ct::experiment::Figure;
using ct::experiment::ReadReportStatistic;
using ct::report::Record;

// A name's index here is also the measure number given to AddMeasure and AddDifference, so the
// order must be that of the plots in TamselFigures: 1 is Pd in both.
constexpr std::array<const char*, kMeasureCount> kMeasures{"M", "Pd", "Var"};

}  // namespace

// Collects the points of all entries into one set of plots and appends each entry's number of jobs
// to finished, in the report's order and without clearing it first.
std::vector<Figure> TamselJobSet::ReportFigures(const Record& results, std::vector<int>& finished) {
  TamselFigures figures;
  for (std::size_t i = 0; i < results.Length(); ++i) {
    const Record entry = results.Item(i);
    const TamselSettings settings = TamselJobSet::SettingsFromJson(entry.Field("settings"));
    const int jobs = entry.Field(kJobsSetting.field).Count(kJobsSetting);
    const std::string label = CombinationLabel(kTamselSchema, settings);
    const auto n = static_cast<std::size_t>(jobs);
    const Record cells = entry.Field("cells");
    cells.Length(kGroups * kPeriodsPerRun);
    std::size_t index = 0;
    for (int group = 1; group <= kGroups; ++group) {
      for (int period = 1; period <= kPeriodsPerRun; ++period) {
        const Record cell = cells.Item(index++);
        // With both bounds equal only one value passes, so a cell out of its place is not plotted
        // under another's group or period: item 7, counted from 0, must be group 2, period 3.
        cell.Field("group").Whole(group, group);
        cell.Field("period").Whole(period, period);
        const std::string facet(kGroupNames[static_cast<std::size_t>(group)]);
        for (std::size_t m = 0; m < kMeasures.size(); ++m) {
          figures.AddMeasure(
              m, ct::experiment::PointOf(label, period, facet,
                                         ReadReportStatistic(cell.Field(kMeasures[m]), true), n));
        }
        // Read for the check alone; the number is not plotted.
        cell.Field("valid_runs").Real();
      }
    }
    // An entry may lack the comparison, but one that has it must give every period, in order.
    if (const auto comparison = entry.OptionalField("outgroup_less_ingroup")) {
      const Record periods = comparison->Field("periods");
      periods.Length(kPeriodsPerRun);
      for (int period = 1; period <= kPeriodsPerRun; ++period) {
        const Record item = periods.Item(static_cast<std::size_t>(period - 1));
        item.Field("period").Whole(period, period);
        for (std::size_t m = 0; m < kMeasures.size(); ++m) {
          figures.AddDifference(
              m, ct::experiment::PointOf(label, period, "",
                                         ReadReportStatistic(item.Field(kMeasures[m]), true), n));
        }
      }
    }
    finished.push_back(jobs);
  }
  return figures.Plots();
}

}  // namespace ct::perception::batch
