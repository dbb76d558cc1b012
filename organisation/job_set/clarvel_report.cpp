// Clarvel's report of a combination in each form: the settings from Clarvel's schema, the
// periods per job and each level's size, women's share and mean score, each mean with its sd
// and the half-width of its 95 % interval; with the comparison, each level's difference from
// no bias.
#include <cstdio>
#include <string>

#include "common/number_text.h"
#include "common/report/csv_line.h"
#include "common/report/settings_records.h"
#include "organisation/job_set/clarvel_job_set.h"
#include "organisation/job_set/clarvel_summary.h"

namespace ct::organisation {

namespace {

using ct::report::StatisticJson;
using ct::report::Summary;
using nlohmann::json;

// Wide enough for any number a bias of any size gives.
using Line = char[1024];

// A mean with the half-width of its interval and the sd in a table: "0.5012 ± 0.0021 0.0108",
// "-" for what there is not.
struct TableStatistic {
  std::string mean;
  std::string ci95;
  std::string sd;
};

// The interval has its own test because a summary can hold a mean without one; the row then reads
// as a mean, "-" and an sd.
TableStatistic InTable(const Summary& summary, int decimals) {
  if (summary.n == 0) return {"-", "-", "-"};
  return {FixedText(summary.mean, decimals),
          summary.ci95 ? FixedText(*summary.ci95, decimals) : std::string("-"),
          FixedText(summary.sd, decimals)};
}

// Serves both the table of levels and the comparison below it. The size comes as text so that a
// comparison row can pass an empty string, which the format still pads to five characters, keeping
// the columns in line.
void WriteLevelRow(std::ostream& out, int level, const std::string& size, const LevelSummary& l) {
  const TableStatistic share = InTable(l.womenShare, 4);
  const TableStatistic score = InTable(l.meanScore, 3);
  Line line;
  // The ± signs stand in the format itself, not in the padded arguments, since printf widths count
  // bytes and a multi-byte sign inside a field would shift the columns. snprintf cuts a row at the
  // buffer's size, and the newline would be lost with the cut.
  std::snprintf(line, sizeof line, "%5d %5s  %8s ± %-7s %8s    %8s ± %-7s %8s\n", level,
                size.c_str(), share.mean.c_str(), share.ci95.c_str(), share.sd.c_str(),
                score.mean.c_str(), score.ci95.c_str(), score.sd.c_str());
  out << line;
}

// CSV: a statistic's mean, sd and half-width, comma-separated; empty fields where there is
// no statistic.
std::string CsvStatistic(const Summary& summary) {
  // Two commas make three empty fields, as many as a full statistic has, so the columns after it
  // keep their places.
  if (summary.n == 0) return ",,";
  // The order is mean, sd, half-width, unlike the table's, and has to agree with the column names
  // below. Without an interval the text ends in a comma, which leaves the third field empty.
  return ShortestText(summary.mean) + ',' + ShortestText(summary.sd) + ',' +
         (summary.ci95 ? ShortestText(*summary.ci95) : std::string());
}

// These names must keep the order in which WriteCsvRows joins its values: the five period fields,
// level and size, then the two statistics of three fields each. Nothing checks the one against the
// other.
constexpr std::string_view kStatisticColumns =
    "periods_mean,periods_sd,periods_ci95,periods_min,periods_max,level,size,"
    "women_share_mean,women_share_sd,women_share_ci95,mean_score_mean,mean_score_sd,"
    "mean_score_ci95";
// Seven names for the effect text of WriteCsvRows: the pairs, then three fields for each of the
// two differences.
constexpr std::string_view kBiasEffectColumns =
    "pairs,women_share_difference_mean,women_share_difference_sd,"
    "women_share_difference_ci95,mean_score_difference_mean,mean_score_difference_sd,"
    "mean_score_difference_ci95";

}  // namespace

// The parts come in the same order as in WriteCsvRows. The caller's flag has to agree with the
// compared flag of the combinations written under this header, because the rows add their effect
// fields by the latter.
std::string ClarvelJobSet::CsvHeader(bool compared) {
  return ct::report::CsvLine({CsvSettingNames(kSchema, CsvColumn::Leading), kSeedSetting.field,
                              kJobsSetting.field, kStatisticColumns,
                              CsvSettingNames(kSchema, CsvColumn::Trailing), "unfinished",
                              compared ? kBiasEffectColumns : std::string_view()}) +
         '\n';
}

void ClarvelJobSet::WriteTableBlock(std::ostream& out, std::uint64_t seed,
                                    const Combination& combination) {
  // The heading counts all the jobs, while the statistics are of the finished ones: with 1000 jobs
  // of which 3 were stopped, it says 1000 jobs and the means are over 997.
  const ClarvelSummary summary = SummarizeCombination(combination);
  const ClarvelSettings& s = combination.settings;
  out << HeadingText(kSchema, s) << "; " << kSeedSetting.field << ' ' << seed << ", "
      << combination.jobs.size() << " jobs\n";
  const TableStatistic periods = InTable(summary.periods, 2);
  // The minimum and maximum are plain numbers with no empty state, so whether any job finished
  // decides if they are shown. Periods are whole counts, hence no decimals.
  const auto whole = [&](double value) {
    return summary.any ? FixedText(value, 0) : std::string("-");
  };
  out << "periods per job: mean " << periods.mean << " ± " << periods.ci95 << ", sd " << periods.sd
      << ", min " << whole(summary.periods.min) << ", max " << whole(summary.periods.max) << "; "
      << summary.unfinished << " stopped at the limit of " << s.maxPeriods << " periods"
      << (summary.unfinished > 0 ? ", left out of these statistics" : "") << '\n';
  out << "level  size  women share (mean ± ci95, sd)      mean score (mean ± ci95, sd)\n";
  for (int level = 1; level <= kLevels; ++level)
    WriteLevelRow(out, level, std::to_string(summary.levels[level].size), summary.levels[level]);
  // Without a comparison the block ends here, after the table of levels.
  if (!summary.biasEffect) return;
  // The pairs can be fewer than the finished jobs, as a finished job whose twin was stopped has no
  // pair.
  out << "less the same jobs without bias (bias 0 points on the same job seeds), "
      << summary.biasEffect->pairs << " pairs in which both finished:\n";
  out << "level        women share (mean ± ci95, sd)      mean score (mean ± ci95, sd)\n";
  for (int level = 1; level <= kLevels; ++level)
    WriteLevelRow(out, level, "", summary.biasEffect->levels[level]);
}

// Writes one row per level, and each row repeats the settings, the job count and the period
// statistics. A reader who adds up rows would therefore count each job kLevels times.
void ClarvelJobSet::WriteCsvRows(std::ostream& out, std::uint64_t seed,
                                 const Combination& combination) {
  const ClarvelSummary summary = SummarizeCombination(combination);
  const ClarvelSettings& s = combination.settings;
  // Without a finished job the statistics' fields are empty.
  const auto number = [&](double value) {
    return summary.any ? ShortestText(value) : std::string();
  };
  const Summary& periods = summary.periods;
  // The half-width is tested by itself, since finished jobs alone do not promise an interval. Each
  // of the five fields keeps its comma even when empty.
  const std::string periodFields = number(periods.mean) + ',' + number(periods.sd) + ',' +
                                   (periods.ci95 ? ShortestText(*periods.ci95) : std::string()) +
                                   ',' + number(periods.min) + ',' + number(periods.max);
  for (int level = 1; level <= kLevels; ++level) {
    const LevelSummary& l = summary.levels[level];
    const std::string statistics = periodFields + ',' + std::to_string(level) + ',' +
                                   std::to_string(l.size) + ',' + CsvStatistic(l.womenShare) + ',' +
                                   CsvStatistic(l.meanScore);
    // Stays empty without a comparison, matching the empty last part that CsvHeader passes when
    // compared is false.
    std::string effect;
    if (summary.biasEffect) {
      const LevelSummary& d = summary.biasEffect->levels[level];
      // A comparison without pairs still gives its seven fields: a count of 0 and two statistics
      // whose n is 0 make "0,,,,,,".
      effect = std::to_string(summary.biasEffect->pairs) + ',' + CsvStatistic(d.womenShare) + ',' +
               CsvStatistic(d.meanScore);
    }
    out << ct::report::CsvLine({CsvSettingValues(kSchema, s, CsvColumn::Leading),
                                std::to_string(seed), std::to_string(combination.jobs.size()),
                                statistics, CsvSettingValues(kSchema, s, CsvColumn::Trailing),
                                std::to_string(summary.unfinished), effect})
        << '\n';
  }
}

json ClarvelJobSet::JsonFields(const Combination& combination) {
  const ClarvelSummary summary = SummarizeCombination(combination);
  // Without a finished job each statistic is null.
  const auto number = [&](double value) { return summary.any ? json(value) : json(nullptr); };
  // Used for the levels and for the comparison alike; the latter leaves out the size. The entries
  // go from level 1 up, so level 3 is at index 2, the order ReadLevels insists on when it reads a
  // report.
  const auto levelsOf = [](const std::array<LevelSummary, kLevels + 1>& levels, bool sized) {
    json list = json::array();
    for (int level = 1; level <= kLevels; ++level) {
      const LevelSummary& l = levels[level];
      json entry = {{"level", level},
                    {"women_share", StatisticJson(l.womenShare)},
                    {"mean_score", StatisticJson(l.meanScore)}};
      if (sized) entry["size"] = l.size;
      list.push_back(std::move(entry));
    }
    return list;
  };
  // The minimum and maximum join the mean's own object, and must do so before it is moved into the
  // fields.
  json periods = StatisticJson(summary.periods);
  periods["min"] = number(summary.periods.min);
  periods["max"] = number(summary.periods.max);
  json fields = {{"settings", SettingsToJson(combination.settings)},
                 {"unfinished", summary.unfinished},
                 {"periods", std::move(periods)},
                 {"levels", levelsOf(summary.levels, true)}};
  // The key is present only with a comparison, and ReportFigures takes its presence as the sign
  // that there was one.
  if (summary.biasEffect) {
    fields["compared_with_no_bias"] = {{"pairs", summary.biasEffect->pairs},
                                       {"levels", levelsOf(summary.biasEffect->levels, false)}};
  }
  return fields;
}

}  // namespace ct::organisation
