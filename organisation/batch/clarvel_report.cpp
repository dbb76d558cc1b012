// Clarvel's report of a combination in each form.
#include <cstdio>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "common/report/summary.h"
#include "organisation/batch/clarvel_job_set.h"

namespace ct::organisation {

namespace {

using ct::report::Summary;
using nlohmann::json;

// The size comes from the combination's shape and is the same for each job; the two summaries run
// over the finished jobs.
struct LevelSummary {
  int size = 0;
  Summary womenShare;
  Summary meanScore;
};

// The statistics are of the finished jobs alone: a job stopped at the period limit would
// pull the periods down to the limit and show its levels half-way through.
struct CombinationSummary {
  int unfinished = 0;
  bool any = false;  // some job finished: there are statistics
  Summary periods;
  // Indexed by level from 1, so entry 0 keeps its defaults and is not written out.
  std::array<LevelSummary, kLevels + 1> levels{};
};

// Copies the finished jobs out and counts the rest, then summarizes the periods and, level by
// level, the share and the score. The table, CSV and JSON writers all start from this, so they
// give the same statistics for a combination.
CombinationSummary SummarizeCombination(const ClarvelJobSet::Combination& combination) {
  CombinationSummary summary;
  const auto& sizes = LevelSizesOf(combination.settings.shape);
  std::vector<ClarvelJobResult> jobs;
  for (const ClarvelJobResult& job : combination.jobs) {
    if (job.finished) {
      jobs.push_back(job);
    } else {
      ++summary.unfinished;
    }
  }
  // The summaries below are taken even from an empty list, so the writers have to look at this
  // flag before they show one.
  summary.any = !jobs.empty();
  // One buffer serves all the statistics. Each loop overwrites every entry, so a summary has to be
  // taken before the next loop refills the buffer.
  std::vector<double> values(jobs.size());
  for (std::size_t job = 0; job < jobs.size(); ++job)
    values[job] = jobs[job].periods;
  summary.periods = ct::report::Summarize(values);
  for (int level = 1; level <= kLevels; ++level) {
    LevelSummary& out = summary.levels[level];
    out.size = sizes[level];
    // The count becomes a double before the division; whole-number division would turn every share
    // below 1 into 0. With 3 women in a level of 12 the value is 0.25.
    for (std::size_t job = 0; job < jobs.size(); ++job)
      values[job] = static_cast<double>(jobs[job].women[level]) / sizes[level];
    out.womenShare = ct::report::Summarize(values);
    for (std::size_t job = 0; job < jobs.size(); ++job)
      values[job] = jobs[job].meanScore[level];
    out.meanScore = ct::report::Summarize(values);
  }
  return summary;
}

}  // namespace

// The 17 columns have to stay in the order in which WriteCsvRows writes its values, since nothing
// else ties the two together. A column added here needs its value at the same place there.
std::string ClarvelJobSet::CsvHeader() {
  return std::string(kShapeSetting.field) + ',' + std::string(kBiasSetting.field) + ',' +
         std::string(kLeaveChanceSetting.field) + ',' + std::string(kSeedSetting.field) + ',' +
         std::string(kJobsSetting.field) +
         ",periods_mean,periods_sd,periods_min,periods_max,level,size,women_share_mean,"
         "women_share_sd,mean_score_mean,mean_score_sd," +
         std::string(kMaxPeriodsSetting.field) + ",unfinished\n";
}

// The job count in the heading includes the stopped jobs. With 100 jobs of which 3 were stopped,
// it says 100 jobs, the next line says 3 stopped, and the statistics are of the other 97.
void ClarvelJobSet::WriteTableBlock(std::ostream& out, std::uint64_t seed,
                                    const Combination& combination) {
  const CombinationSummary summary = SummarizeCombination(combination);
  const ClarvelSettings& s = combination.settings;
  out << kShapeSetting.field << ' ' << kShapeSetting.NameOf(s.shape) << ", " << kBiasSetting.field
      << ' ' << ShortestText(s.bias) << ", " << kLeaveChanceSetting.field << ' '
      << ShortestText(s.leaveChance) << "; " << kSeedSetting.field << ' ' << seed << ", "
      << combination.jobs.size() << " jobs\n";
  // Without a finished job there are no statistics: "-" stands for each.
  const auto fixed = [&](double value, int decimals) {
    // The flag covers the whole combination, so either all the statistics show as numbers or all
    // show as "-"; the sizes and counts do not pass through here and are shown in both cases.
    return summary.any ? FixedText(value, decimals) : std::string("-");
  };
  out << "periods per job: mean " << fixed(summary.periods.mean, 2) << ", sd "
      << fixed(summary.periods.sd, 2) << ", min " << fixed(summary.periods.min, 0) << ", max "
      << fixed(summary.periods.max, 0) << "; " << summary.unfinished << " stopped at the limit of "
      << s.maxPeriods << " periods"
      << (summary.unfinished > 0 ? ", left out of these statistics" : "") << '\n';
  out << "level  size  women share (mean, sd)  mean score (mean, sd)\n";
  for (int level = 1; level <= kLevels; ++level) {
    const LevelSummary& l = summary.levels[level];
    // Wide enough for any number a bias of any size gives.
    char line[1024];
    // The widths are minimums that line up with the heading above: a longer number widens its row
    // and is not cut to its column. The temporary strings behind c_str() live until the call has
    // returned.
    std::snprintf(line, sizeof line, "%5d %5d  %8s %8s        %8s %8s\n", level, l.size,
                  fixed(l.womenShare.mean, 4).c_str(), fixed(l.womenShare.sd, 4).c_str(),
                  fixed(l.meanScore.mean, 3).c_str(), fixed(l.meanScore.sd, 3).c_str());
    out << line;
  }
}

// Writes one row per level, so the settings, the periods' statistics and the unfinished count
// repeat in each row of a combination. They belong to the combination and must not be added up
// over its rows.
void ClarvelJobSet::WriteCsvRows(std::ostream& out, std::uint64_t seed,
                                 const Combination& combination) {
  const CombinationSummary summary = SummarizeCombination(combination);
  const ClarvelSettings& s = combination.settings;
  // Without a finished job the statistics' fields are empty.
  const auto number = [&](double value) {
    return summary.any ? ShortestText(value) : std::string();
  };
  for (int level = 1; level <= kLevels; ++level) {
    const LevelSummary& l = summary.levels[level];
    out << kShapeSetting.NameOf(s.shape) << ',' << ShortestText(s.bias) << ','
        << ShortestText(s.leaveChance) << ',' << seed << ',' << combination.jobs.size() << ','
        << number(summary.periods.mean) << ',' << number(summary.periods.sd) << ','
        << number(summary.periods.min) << ',' << number(summary.periods.max) << ',' << level << ','
        << l.size << ',' << number(l.womenShare.mean) << ',' << number(l.womenShare.sd) << ','
        << number(l.meanScore.mean) << ',' << number(l.meanScore.sd) << ',' << s.maxPeriods << ','
        << summary.unfinished << '\n';
  }
}

json ClarvelJobSet::JsonFields(const Combination& combination) {
  const CombinationSummary summary = SummarizeCombination(combination);
  // Without a finished job each statistic is null.
  const auto number = [&](double value) { return summary.any ? json(value) : json(nullptr); };
  // Goes through number, so a combination without a finished job keeps its mean and sd keys, each
  // holding null.
  const auto meanSd = [&](const Summary& s) {
    return json{{"mean", number(s.mean)}, {"sd", number(s.sd)}};
  };
  json levels = json::array();
  for (int level = 1; level <= kLevels; ++level) {
    const LevelSummary& l = summary.levels[level];
    // Each entry carries its level number, so a reader need not work it out from the position,
    // which starts at 0 for level 1.
    levels.push_back({{"level", level},
                      {"size", l.size},
                      {"women_share", meanSd(l.womenShare)},
                      {"mean_score", meanSd(l.meanScore)}});
  }
  return {{"settings", SettingsToJson(combination.settings)},
          {"unfinished", summary.unfinished},
          {"periods",
           {{"mean", number(summary.periods.mean)},
            {"sd", number(summary.periods.sd)},
            {"min", number(summary.periods.min)},
            {"max", number(summary.periods.max)}}},
          {"levels", std::move(levels)}};
}

}  // namespace ct::organisation
