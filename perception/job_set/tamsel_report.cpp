// Tamsel2's report of a combination in each form: the settings from Tamsel2's schema and, for
// each group and period, M, Pd and Var, each mean with its sd and the half-width of its 95 %
// interval, and the mean number of valid runs; with the comparison, the outgroup less the
// ingroup in each period.
#include <cstdio>
#include <string>

#include "common/number_text.h"
#include "common/report/csv_line.h"
#include "common/report/settings_records.h"
#include "perception/job_set/tamsel_job_set.h"
#include "perception/job_set/tamsel_summary.h"

namespace ct::perception::batch {

namespace {

using ct::report::StatisticJson;
using ct::report::Summary;
using nlohmann::json;

// Wide enough for any number a merged partial result may hold, each up to 316 characters.
using Line = char[4096];

// "4.0012 ± 0.0034 0.0108" in a table's columns; "-" where there is no interval.
std::string InTable(const Summary& summary) {
  // Three numbers of up to 316 characters take 948 bytes and the separators a few more, so such a
  // cell fits; snprintf cuts a longer one off and does not write past the end.
  char cell[1024];
  // The texts are temporaries that live to the end of the whole statement, so their pointers hold
  // through the call. The dash is padded to six characters like a number, which keeps the sd in
  // its column.
  std::snprintf(cell, sizeof cell, "%7s ± %-6s %6s", FixedText(summary.mean, 4).c_str(),
                summary.ci95 ? FixedText(*summary.ci95, 4).c_str() : "-",
                FixedText(summary.sd, 4).c_str());
  return cell;
}

// CSV: a statistic's mean, sd and half-width, comma-separated.
std::string CsvStatistic(const Summary& summary) {
  // Without an interval the last field is empty but its comma stays, so a statistic always fills
  // three columns: a mean of 4.5 with an sd of 0.2 gives "4.5,0.2,".
  return ShortestText(summary.mean) + ',' + ShortestText(summary.sd) + ',' +
         (summary.ci95 ? ShortestText(*summary.ci95) : std::string());
}

// Twelve columns, in the order in which WriteCsvRows joins a cell's values; a change to one needs
// the same change to the other.
constexpr std::string_view kCellColumns =
    "group,period,M_mean,M_sd,M_ci95,Pd_mean,Pd_sd,Pd_ci95,Var_mean,Var_sd,Var_ci95,valid_runs";
// Three columns for each measure, in the order CsvStatistic writes them.
constexpr std::string_view kDifferenceColumns =
    "M_difference_mean,M_difference_sd,M_difference_ci95,Pd_difference_mean,Pd_difference_sd,"
    "Pd_difference_ci95,Var_difference_mean,Var_difference_sd,Var_difference_ci95";

}  // namespace

// The pieces must stand in the order of the fields in WriteCsvRows: leading settings, seed, number
// of jobs, cell, trailing settings, differences. The flag must agree with the combinations written
// below the header, since a row gets its difference fields from whether its own summary has any.
std::string TamselJobSet::CsvHeader(bool compared) {
  return ct::report::CsvLine({CsvSettingNames(kSchema, CsvColumn::Leading), kSeedSetting.field,
                              kJobsSetting.field, kCellColumns,
                              CsvSettingNames(kSchema, CsvColumn::Trailing),
                              compared ? kDifferenceColumns : std::string_view()}) +
         '\n';
}

void TamselJobSet::WriteTableBlock(std::ostream& out, std::uint64_t seed,
                                   const Combination& combination) {
  const TamselSummary summary = SummarizeCombination(combination);
  out << HeadingText(kSchema, combination.settings) << "; " << kSeedSetting.field << ' ' << seed
      << ", " << combination.jobs.size() << " jobs\n";
  out << "group period  M (mean ± ci95, sd)        Pd (mean ± ci95, sd)       "
         "Var (mean ± ci95, sd)      valid runs\n";
  for (const CellSummary& cell : summary.cells) {
    // Three cells of at most 1023 bytes each and one more number of up to 316 stay within the
    // 4096.
    Line line;
    std::snprintf(line, sizeof line, "%5d %6d  %s    %s    %s    %10s\n", cell.group, cell.period,
                  InTable(cell.M).c_str(), InTable(cell.Pd).c_str(), InTable(cell.Var).c_str(),
                  FixedText(cell.validRuns, 1).c_str());
    out << line;
  }
  // The summary has differences only for a compared combination; otherwise the block ends with the
  // cells.
  if (summary.differences.empty()) return;
  out << "the outgroup less the ingroup, within each job:\n";
  out << "      period  M (mean ± ci95, sd)        Pd (mean ± ci95, sd)       "
         "Var (mean ± ci95, sd)\n";
  for (const GroupDifference& difference : summary.differences) {
    Line line;
    // A width of 12 puts the period under the one in the table above, where group, space and
    // period take 5, 1 and 6 characters.
    std::snprintf(line, sizeof line, "%12d  %s    %s    %s\n", difference.period,
                  InTable(difference.M).c_str(), InTable(difference.Pd).c_str(),
                  InTable(difference.Var).c_str());
    out << line;
  }
}

void TamselJobSet::WriteCsvRows(std::ostream& out, std::uint64_t seed,
                                const Combination& combination) {
  const TamselSummary summary = SummarizeCombination(combination);
  const TamselSettings& s = combination.settings;
  for (const CellSummary& cell : summary.cells) {
    const std::string measures = std::to_string(cell.group) + ',' + std::to_string(cell.period) +
                                 ',' + CsvStatistic(cell.M) + ',' + CsvStatistic(cell.Pd) + ',' +
                                 CsvStatistic(cell.Var) + ',' + ShortestText(cell.validRuns);
    std::string difference;
    // The list starts at period 1, so a row of period 3 takes entry 2. This holds only while
    // SummarizeCombination gives one entry for each period, in order.
    if (!summary.differences.empty()) {
      // Both groups' rows of a period carry the period's difference.
      const GroupDifference& d = summary.differences[static_cast<std::size_t>(cell.period - 1)];
      difference = CsvStatistic(d.M) + ',' + CsvStatistic(d.Pd) + ',' + CsvStatistic(d.Var);
    }
    // A row is one cell, so the settings, the seed and the number of jobs are repeated on each of
    // a combination's rows.
    out << ct::report::CsvLine({CsvSettingValues(kSchema, s, CsvColumn::Leading),
                                std::to_string(seed), std::to_string(combination.jobs.size()),
                                measures, CsvSettingValues(kSchema, s, CsvColumn::Trailing),
                                difference})
        << '\n';
  }
}

json TamselJobSet::JsonFields(const Combination& combination) {
  const TamselSummary summary = SummarizeCombination(combination);
  json cells = json::array();
  for (const CellSummary& cell : summary.cells) {
    // The group and period are written out although the order implies them, and ReportFigures
    // checks them against it. The valid runs are a bare mean, with no sd or interval.
    cells.push_back({{"group", cell.group},
                     {"period", cell.period},
                     {"M", StatisticJson(cell.M)},
                     {"Pd", StatisticJson(cell.Pd)},
                     {"Var", StatisticJson(cell.Var)},
                     {"valid_runs", cell.validRuns}});
  }
  json fields = {{"settings", SettingsToJson(combination.settings)}, {"cells", std::move(cells)}};
  // The key is left out, not written empty, when nothing was compared; ReportFigures takes it as
  // optional for that reason.
  if (!summary.differences.empty()) {
    json periods = json::array();
    for (const GroupDifference& difference : summary.differences) {
      periods.push_back({{"period", difference.period},
                         {"M", StatisticJson(difference.M)},
                         {"Pd", StatisticJson(difference.Pd)},
                         {"Var", StatisticJson(difference.Var)}});
    }
    fields["outgroup_less_ingroup"] = {{"periods", std::move(periods)}};
  }
  return fields;
}

}  // namespace ct::perception::batch
