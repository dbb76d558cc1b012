/*
 * Boils the raw results of a combination's jobs down to statistics and renders them as a text
 * table, CSV rows or JSON fields. Each of these three writers calls Summarize afresh and keeps
 * nothing between calls. The series takes another path: its constructor sets out a place for every
 * job's periods, the observers fill it while jobs run, and Commit turns it into CSV rows.
 */
#include "cli/clarvel/clarvel_report.h"

#include <cstdio>
#include <sstream>

#include "cli/common/report.h"

namespace ct::cli::clarvel {

namespace {

using nlohmann::json;

struct LevelSummary {
  int size = 0;
  Summary womenShare;
  Summary meanScore;
};

struct CombinationSummary {
  Summary periods;
  std::array<LevelSummary, kLevels + 1> levels{};
};

// Gathers one measure at a time across the jobs into values, which is allocated once and fully
// overwritten before each summary, so nothing carries over from the measure before. Entry 0 of
// levels keeps its defaults, since levels count from 1.
CombinationSummary Summarize(const ClarvelCombinationResults& combination) {
  CombinationSummary summary;
  const auto& sizes = ct::organisation::LevelSizesOf(combination.settings.shape);
  const std::vector<ClarvelJobResult>& jobs = combination.jobs;
  std::vector<double> values(jobs.size());
  for (std::size_t job = 0; job < jobs.size(); ++job)
    values[job] = jobs[job].periods;
  // Qualified, because the Summarize of this namespace hides the one in ct::cli that takes the
  // values.
  summary.periods = ct::cli::Summarize(values);
  for (int level = 1; level <= kLevels; ++level) {
    LevelSummary& out = summary.levels[level];
    out.size = sizes[level];
    // The share is taken per job before averaging: 3 women at a level of size 8 give 0.375, where
    // integer division without the cast would give 0.
    for (std::size_t job = 0; job < jobs.size(); ++job)
      values[job] = static_cast<double>(jobs[job].women[level]) / sizes[level];
    out.womenShare = ct::cli::Summarize(values);
    for (std::size_t job = 0; job < jobs.size(); ++job)
      values[job] = jobs[job].meanScore[level];
    out.meanScore = ct::cli::Summarize(values);
  }
  return summary;
}

}  // namespace

ClarvelSeries::ClarvelSeries(const std::string& path, const JobSet<ClarvelSettings>& jobSet)
    : combinations_(jobSet.combinations) {
  output_.emplace("--series", path);
  // One empty vector per combination and job, so 2 combinations of 3 jobs make 6. PeriodObserver
  // hands out references to them, so the outer vectors must not be resized while jobs run.
  periods_.assign(combinations_.size(), std::vector<std::vector<ClarvelPeriodRecord>>(
                                            static_cast<std::size_t>(jobSet.run.jobs)));
}

// A job with no recorded periods adds no rows; otherwise each period adds kLevels rows. The whole
// text is built in memory and handed over in one call.
void ClarvelSeries::Commit(std::uint64_t seed) {
  if (!output_) return;
  std::ostringstream out;
  out << "shape,bias,turnover,seed,job,period,level,size,women,mean_score,replaced\n";
  for (std::size_t c = 0; c < combinations_.size(); ++c) {
    const ClarvelSettings& s = combinations_[c];
    // The same on every row of the combination, so it is built once; the trailing comma lets the
    // job number follow directly.
    const std::string settings = ShapeName(s.shape) + ',' + ShortestText(s.bias) + ',' +
                                 ShortestText(s.leaveChance) + ',' + std::to_string(seed) + ',';
    const auto& sizes = ct::organisation::LevelSizesOf(s.shape);
    for (std::size_t job = 0; job < periods_[c].size(); ++job) {
      for (const ClarvelPeriodRecord& period : periods_[c][job]) {
        for (int level = 1; level <= kLevels; ++level) {
          out << settings << job << ',' << period.period << ',' << level << ',' << sizes[level]
              << ',' << period.women[level] << ',' << ShortestText(period.meanScore[level]) << ','
              << period.replaced << '\n';
        }
      }
    }
  }
  output_->Commit(out.str());
}

ClarvelSeries ClarvelReport::OpenSeries(const ClarvelOptions& options,
                                        const JobSet<ClarvelSettings>& jobSet) {
  if (options.series.empty()) return ClarvelSeries();
  return ClarvelSeries(options.series, jobSet);
}

void ClarvelReport::WriteTableBlock(std::ostream& out, std::uint64_t seed,
                                    const ClarvelCombinationResults& combination) {
  const CombinationSummary summary = Summarize(combination);
  const ClarvelSettings& s = combination.settings;
  out << "shape " << ShapeName(s.shape) << ", bias " << ShortestText(s.bias) << ", turnover "
      << ShortestText(s.leaveChance) << "; seed " << seed << ", " << combination.jobs.size()
      << " jobs\n";
  out << "periods per job: mean " << FixedText(summary.periods.mean, 2) << ", sd "
      << FixedText(summary.periods.sd, 2) << ", min " << FixedText(summary.periods.min, 0)
      << ", max " << FixedText(summary.periods.max, 0) << '\n';
  out << "level  size  women share (mean, sd)  mean score (mean, sd)\n";
  for (int level = 1; level <= kLevels; ++level) {
    const LevelSummary& l = summary.levels[level];
    char line[128];
    // The c_str pointers belong to temporaries that live until the whole call ends. A line takes
    // 56 characters when every value fits its column, and snprintf would cut a longer one at 127.
    std::snprintf(line, sizeof line, "%5d %5d  %8s %8s        %8s %8s\n", level, l.size,
                  FixedText(l.womenShare.mean, 4).c_str(), FixedText(l.womenShare.sd, 4).c_str(),
                  FixedText(l.meanScore.mean, 3).c_str(), FixedText(l.meanScore.sd, 3).c_str());
    out << line;
  }
}

void ClarvelReport::WriteCsvRows(std::ostream& out, std::uint64_t seed,
                                 const ClarvelCombinationResults& combination) {
  const CombinationSummary summary = Summarize(combination);
  const ClarvelSettings& s = combination.settings;
  // The settings and the periods summary repeat on each level's row, so that a row can be read
  // alone.
  for (int level = 1; level <= kLevels; ++level) {
    const LevelSummary& l = summary.levels[level];
    out << ShapeName(s.shape) << ',' << ShortestText(s.bias) << ',' << ShortestText(s.leaveChance)
        << ',' << seed << ',' << combination.jobs.size() << ','
        << ShortestText(summary.periods.mean) << ',' << ShortestText(summary.periods.sd) << ','
        << ShortestText(summary.periods.min) << ',' << ShortestText(summary.periods.max) << ','
        << level << ',' << l.size << ',' << ShortestText(l.womenShare.mean) << ','
        << ShortestText(l.womenShare.sd) << ',' << ShortestText(l.meanScore.mean) << ','
        << ShortestText(l.meanScore.sd) << '\n';
  }
}

json ClarvelReport::JsonFields(const ClarvelCombinationResults& combination) {
  const CombinationSummary summary = Summarize(combination);
  json levels = json::array();
  for (int level = 1; level <= kLevels; ++level) {
    const LevelSummary& l = summary.levels[level];
    // The braces make a JSON object because every inner pair starts with a string.
    levels.push_back({{"level", level},
                      {"size", l.size},
                      {"women_share", MeanSdJson(l.womenShare)},
                      {"mean_score", MeanSdJson(l.meanScore)}});
  }
  return {{"settings", ClarvelJob::SettingsToJson(combination.settings)},
          {"periods",
           {{"mean", summary.periods.mean},
            {"sd", summary.periods.sd},
            {"min", summary.periods.min},
            {"max", summary.periods.max}}},
          {"levels", std::move(levels)}};
}

}  // namespace ct::cli::clarvel
