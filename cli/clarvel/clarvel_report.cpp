#include "cli/clarvel/clarvel_report.h"

#include <cstdio>
#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/common/batch_report.h"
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
  const auto& sizes = ct::organisation::LevelSizesOf(result.settings.shape);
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

class ClarvelReport final : public BatchReport<ClarvelSettings, ClarvelJobResult> {
 private:
  void WriteTableBlock(std::ostream& out, std::uint64_t seed,
                       const ClarvelCombinationResult& combination) const override {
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
      std::snprintf(line, sizeof line, "%5d %5d  %8s %8s        %8s %8s\n", level, l.size,
                    FixedText(l.womenShare.mean, 4).c_str(), FixedText(l.womenShare.sd, 4).c_str(),
                    FixedText(l.meanScore.mean, 3).c_str(), FixedText(l.meanScore.sd, 3).c_str());
      out << line;
    }
  }

  std::string CsvHeader() const override {
    return "shape,bias,turnover,seed,jobs,periods_mean,periods_sd,periods_min,periods_max,"
           "level,size,women_share_mean,women_share_sd,mean_score_mean,mean_score_sd\n";
  }

  void WriteCsvRows(std::ostream& out, std::uint64_t seed,
                    const ClarvelCombinationResult& combination) const override {
    const CombinationSummary summary = Summarize(combination);
    const ClarvelSettings& s = combination.settings;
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

  json JsonFields(const ClarvelCombinationResult& combination) const override {
    const CombinationSummary summary = Summarize(combination);
    json levels = json::array();
    for (int level = 1; level <= kLevels; ++level) {
      const LevelSummary& l = summary.levels[level];
      levels.push_back({{"level", level},
                        {"size", l.size},
                        {"women_share", MeanSd(l.womenShare)},
                        {"mean_score", MeanSd(l.meanScore)}});
    }
    return {{"settings", SettingsToJson(combination.settings)},
            {"periods",
             {{"mean", summary.periods.mean},
              {"sd", summary.periods.sd},
              {"min", summary.periods.min},
              {"max", summary.periods.max}}},
            {"levels", std::move(levels)}};
  }
};

}  // namespace

std::string FormatResults(const ClarvelBatchResult& batch, OutputFormat format) {
  return ClarvelReport().Format(batch, format);
}

}  // namespace ct::cli::clarvel
