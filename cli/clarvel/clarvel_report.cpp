#include "cli/clarvel/clarvel_report.h"

#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/common/number_text.h"
#include "cli/common/statistics.h"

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

CombinationSummary Summarize(const ClarvelCombinationResult& result) {
  CombinationSummary summary;
  const auto& sizes = ct::organisation::kLevelSizeTable[result.settings.shapeItem];
  std::vector<double> values(result.jobs.size());
  for (std::size_t job = 0; job < result.jobs.size(); ++job)
    values[job] = result.jobs[job].periods;
  summary.periods = ct::cli::Summarize(values);
  for (int level = 1; level <= kLevels; ++level) {
    LevelSummary& out = summary.levels[level];
    out.size = sizes[level];
    for (std::size_t job = 0; job < result.jobs.size(); ++job)
      values[job] = static_cast<double>(result.jobs[job].women[level]) / sizes[level];
    out.womenShare = ct::cli::Summarize(values);
    for (std::size_t job = 0; job < result.jobs.size(); ++job)
      values[job] = result.jobs[job].meanScore[level];
    out.meanScore = ct::cli::Summarize(values);
  }
  return summary;
}

json MeanSd(const Summary& summary) {
  return {{"mean", summary.mean}, {"sd", summary.sd}};
}

std::string Json(const ClarvelBatchResult& batch) {
  json results = json::array();
  for (const ClarvelCombinationResult& combination : batch.combinations) {
    const CombinationSummary summary = Summarize(combination);
    json levels = json::array();
    for (int level = 1; level <= kLevels; ++level) {
      const LevelSummary& l = summary.levels[level];
      levels.push_back({{"level", level},
                        {"size", l.size},
                        {"women_share", MeanSd(l.womenShare)},
                        {"mean_score", MeanSd(l.meanScore)}});
    }
    results.push_back({{"settings", SettingsToJson(combination.settings)},
                       {"seed", batch.seed},
                       {"jobs", combination.jobs.size()},
                       {"periods",
                        {{"mean", summary.periods.mean},
                         {"sd", summary.periods.sd},
                         {"min", summary.periods.min},
                         {"max", summary.periods.max}}},
                       {"levels", std::move(levels)}});
  }
  return json{{"results", std::move(results)}}.dump(2) + "\n";
}

std::string Csv(const ClarvelBatchResult& batch) {
  std::ostringstream out;
  out << "shape,bias,turnover,seed,jobs,periods_mean,periods_sd,periods_min,periods_max,"
         "level,size,women_share_mean,women_share_sd,mean_score_mean,mean_score_sd\n";
  for (const ClarvelCombinationResult& combination : batch.combinations) {
    const CombinationSummary summary = Summarize(combination);
    const ClarvelSettings& s = combination.settings;
    for (int level = 1; level <= kLevels; ++level) {
      const LevelSummary& l = summary.levels[level];
      out << ShapeName(s.shapeItem) << ',' << ShortestText(s.bias) << ','
          << ShortestText(s.turnover) << ',' << batch.seed << ',' << combination.jobs.size() << ','
          << ShortestText(summary.periods.mean) << ',' << ShortestText(summary.periods.sd) << ','
          << ShortestText(summary.periods.min) << ',' << ShortestText(summary.periods.max) << ','
          << level << ',' << l.size << ',' << ShortestText(l.womenShare.mean) << ','
          << ShortestText(l.womenShare.sd) << ',' << ShortestText(l.meanScore.mean) << ','
          << ShortestText(l.meanScore.sd) << '\n';
    }
  }
  return out.str();
}

std::string Table(const ClarvelBatchResult& batch) {
  std::ostringstream out;
  bool first = true;
  for (const ClarvelCombinationResult& combination : batch.combinations) {
    const CombinationSummary summary = Summarize(combination);
    const ClarvelSettings& s = combination.settings;
    if (!first) out << '\n';
    first = false;
    out << "shape " << ShapeName(s.shapeItem) << ", bias " << ShortestText(s.bias) << ", turnover "
        << ShortestText(s.turnover) << "; seed " << batch.seed << ", " << combination.jobs.size()
        << " jobs\n";
    out << "periods per job: mean " << FixedText(summary.periods.mean, 2) << ", sd "
        << FixedText(summary.periods.sd, 2) << ", min " << FixedText(summary.periods.min, 0)
        << ", max " << FixedText(summary.periods.max, 0) << '\n';
    out << "level  size  women share (mean, sd)  mean score (mean, sd)\n";
    for (int level = 1; level <= kLevels; ++level) {
      const LevelSummary& l = summary.levels[level];
      char line[128];
      std::snprintf(line, sizeof line, "%5d %5d  %8s %8s        %8s %8s\n", level, l.size,
                    FixedText(l.womenShare.mean, 4).c_str(), FixedText(l.womenShare.sd, 4).c_str(),
                    FixedText(l.meanScore.mean, 3).c_str(), FixedText(l.meanScore.sd, 3).c_str());
      out << line;
    }
  }
  return out.str();
}

}  // namespace

std::string FormatResults(const ClarvelBatchResult& batch, OutputFormat format) {
  switch (format) {
    case OutputFormat::Table:
      return Table(batch);
    case OutputFormat::Csv:
      return Csv(batch);
    case OutputFormat::Json:
      return Json(batch);
  }
  return {};
}

}  // namespace ct::cli::clarvel
