// Tamsel2's report of a combination in each form.
#include <cstdio>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "common/report/summary.h"
#include "perception/batch/tamsel_job_set.h"

namespace ct::perception::batch {

namespace {

using ct::report::MeanSdJson;
using ct::report::Summary;
using nlohmann::json;

// One group's cell in one period, summarised over the jobs of a combination. The table, the CSV
// rows and the JSON are all written from these, so they report the same numbers.
struct CellSummary {
  int group = 0;
  int period = 0;
  Summary M;
  Summary Pd;
  Summary Var;
  double validRuns = 0.0;  // mean across the jobs
};

// Cells group by group, periods 1 to 5 within each group.
std::vector<CellSummary> SummarizeCells(const TamselJobSet::Combination& combination) {
  std::vector<CellSummary> cells;
  // One buffer with a slot per job, overwritten in full by each call of across, so no value of an
  // earlier cell is left when it is summarised.
  std::vector<double> values(combination.jobs.size());
  // Takes one number from each job through cellOf and summarises them. Every job weighs the same,
  // however many valid runs stand behind its value; the cast lets the run counts pass through the
  // same path as the measures.
  auto across = [&](auto cellOf) {
    for (std::size_t job = 0; job < combination.jobs.size(); ++job)
      values[job] = static_cast<double>(cellOf(combination.jobs[job]));
    return ct::report::Summarize(values);
  };
  // The tables in a job's result are indexed from 1, so both loops start there and include their
  // upper bound.
  for (std::size_t g = 1; g <= kGroups; ++g) {
    for (std::size_t p = 1; p <= kPeriodsPerRun; ++p) {
      CellSummary cell;
      cell.group = static_cast<int>(g);
      cell.period = static_cast<int>(p);
      cell.M = across([&](const TamselJobResult& job) { return job.M[g][p]; });
      cell.Pd = across([&](const TamselJobResult& job) { return job.Pd[g][p]; });
      cell.Var = across([&](const TamselJobResult& job) { return job.Var[g][p]; });
      // Only the mean is kept: jobs with 990 and 1000 valid runs show as 995.
      cell.validRuns = across([&](const TamselJobResult& job) { return job.ValidRuns[g][p]; }).mean;
      cells.push_back(cell);
    }
  }
  return cells;
}

}  // namespace

// The columns must stay in the order in which WriteCsvRows writes its values, 14 in all. The first
// five take their names from the settings' declarations, so a renamed field changes here by
// itself.
std::string TamselJobSet::CsvHeader() {
  return std::string(kOutgroupRateSetting.field) + ',' + std::string(kDistributionSetting.field) +
         ',' + std::string(kRunsSetting.field) + ',' + std::string(kSeedSetting.field) + ',' +
         std::string(kJobsSetting.field) +
         ",group,period,M_mean,M_sd,Pd_mean,Pd_sd,Var_mean,Var_sd,valid_runs\n";
}

void TamselJobSet::WriteTableBlock(std::ostream& out, std::uint64_t seed,
                                   const Combination& combination) {
  const TamselSettings& s = combination.settings;
  out << kOutgroupRateSetting.field << ' ' << kOutgroupRateSetting.NameOf(s.outgroupRate) << ", "
      << kDistributionSetting.field << ' ' << kDistributionSetting.NameOf(s.distribution) << ", "
      << s.runs << " runs; " << kSeedSetting.field << ' ' << seed << ", " << combination.jobs.size()
      << " jobs\n";
  // The spacing follows the column widths of the format below; a change to one needs the other.
  out << "group period  M (mean, sd)       Pd (mean, sd)      Var (mean, sd)     valid runs\n";
  for (const CellSummary& cell : SummarizeCells(combination)) {
    // Wide enough for any number a merged partial result may hold, each up to 316 characters.
    char line[2048];
    // The c_str() pointers are good only within this statement, because the strings they point
    // into are temporaries that end with it.
    std::snprintf(line, sizeof line, "%5d %6d  %7s %7s    %7s %7s    %7s %7s    %10s\n", cell.group,
                  cell.period, FixedText(cell.M.mean, 4).c_str(), FixedText(cell.M.sd, 4).c_str(),
                  FixedText(cell.Pd.mean, 4).c_str(), FixedText(cell.Pd.sd, 4).c_str(),
                  FixedText(cell.Var.mean, 4).c_str(), FixedText(cell.Var.sd, 4).c_str(),
                  FixedText(cell.validRuns, 1).c_str());
    out << line;
  }
}

void TamselJobSet::WriteCsvRows(std::ostream& out, std::uint64_t seed,
                                const Combination& combination) {
  const TamselSettings& s = combination.settings;
  // Settings, seed and number of jobs are repeated on each row, so rows of several combinations
  // can stand under one header. Unlike the table, nothing is cut to four decimals here.
  for (const CellSummary& cell : SummarizeCells(combination)) {
    out << kOutgroupRateSetting.NameOf(s.outgroupRate) << ','
        << kDistributionSetting.NameOf(s.distribution) << ',' << s.runs << ',' << seed << ','
        << combination.jobs.size() << ',' << cell.group << ',' << cell.period << ','
        << ShortestText(cell.M.mean) << ',' << ShortestText(cell.M.sd) << ','
        << ShortestText(cell.Pd.mean) << ',' << ShortestText(cell.Pd.sd) << ','
        << ShortestText(cell.Var.mean) << ',' << ShortestText(cell.Var.sd) << ','
        << ShortestText(cell.validRuns) << '\n';
  }
}

json TamselJobSet::JsonFields(const Combination& combination) {
  json cells = json::array();
  for (const CellSummary& cell : SummarizeCells(combination)) {
    // A list whose entries are all pairs starting with a string becomes a JSON object; an entry of
    // another form would turn the whole cell into an array.
    cells.push_back({{"group", cell.group},
                     {"period", cell.period},
                     {"M", MeanSdJson(cell.M)},
                     {"Pd", MeanSdJson(cell.Pd)},
                     {"Var", MeanSdJson(cell.Var)},
                     {"valid_runs", cell.validRuns}});
  }
  return {{"settings", SettingsToJson(combination.settings)}, {"cells", std::move(cells)}};
}

}  // namespace ct::perception::batch
