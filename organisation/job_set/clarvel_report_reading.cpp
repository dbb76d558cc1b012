// A report clarvel-cli wrote, read back for the experiment page's plots: each entry's settings
// through the schema, its periods and levels checked for what the tool writes there.
#include <string>

#include "common/experiment/report_reading.h"
#include "organisation/job_set/clarvel_job_set.h"

namespace ct::organisation {

namespace {

using ct::experiment::Figure;
using ct::experiment::ReadReportStatistic;
using ct::report::Record;

// The levels of an entry, or of its comparison (whose levels have no size).
void ReadLevels(const Record& levels, const std::string& label, const LevelTable* sizes, bool any,
                std::size_t n, Figure& share, Figure& score) {
  // The items below are taken by position, so the list has to hold one for each level.
  levels.Length(kLevels);
  for (int level = 1; level <= kLevels; ++level) {
    const Record item = levels.Item(static_cast<std::size_t>(level - 1));
    // A range of a single value: the item at index 1 has to say level 2, so reordered levels are
    // not taken for one another.
    item.Field("level").Whole(level, level);
    // The size must be the one the entry's shape gives that level. A null table skips this for a
    // comparison, which writes no size.
    if (sizes != nullptr) item.Field("size").Whole((*sizes)[level], (*sizes)[level]);
    // Points are appended to figures shared by all entries, so they run entry by entry and, within
    // an entry, from level 1 up.
    share.means.push_back(ct::experiment::PointOf(
        label, level, "", ReadReportStatistic(item.Field("women_share"), any), n));
    score.means.push_back(ct::experiment::PointOf(
        label, level, "", ReadReportStatistic(item.Field("mean_score"), any), n));
  }
}

}  // namespace

// Gives the figures and appends to finished one count of finished jobs per entry, in report order;
// what the vector already held is kept.
std::vector<Figure> ClarvelJobSet::ReportFigures(const Record& results,
                                                 std::vector<int>& finished) {
  Figure share = ct::experiment::MeansFigure("women-share");
  Figure score = ct::experiment::MeansFigure("mean-score");
  Figure shareEffect = ct::experiment::MeansFigure("women-share-difference", true);
  Figure scoreEffect = ct::experiment::MeansFigure("mean-score-difference", true);
  bool compared = false;
  for (std::size_t i = 0; i < results.Length(); ++i) {
    const Record entry = results.Item(i);
    const ClarvelSettings settings = ClarvelJobSet::SettingsFromJson(entry.Field("settings"));
    const int jobs = entry.Field(kJobsSetting.field).Count(kJobsSetting);
    // Bounded by the entry's jobs, so the subtraction that gives n below cannot go negative.
    const int unfinished = static_cast<int>(entry.Field("unfinished").Whole(0, jobs));
    const bool any = unfinished < jobs;
    const Record periods = entry.Field("periods");
    // The values read here are dropped: the calls are made for their checks alone, as no plot of
    // the periods is drawn from a summary.
    ReadReportStatistic(periods, any);
    for (const char* statistic : {"min", "max"})
      ct::experiment::ReadReportNumber(periods.Field(statistic), any);
    const std::string label = CombinationLabel(kClarvelSchema, settings);
    const auto n = static_cast<std::size_t>(jobs - unfinished);
    ReadLevels(entry.Field("levels"), label, &LevelSizesOf(settings.shape), any, n, share, score);
    if (const auto effect = entry.OptionalField("compared_with_no_bias")) {
      compared = true;
      // Whether the differences exist depends on the pairs, not on the finished jobs: an entry can
      // have finished jobs and still 0 pairs.
      const auto pairs = static_cast<std::size_t>(effect->Field("pairs").Whole(0, jobs));
      ReadLevels(effect->Field("levels"), label, nullptr, pairs > 0, pairs, shareEffect,
                 scoreEffect);
    }
    finished.push_back(jobs - unfinished);
  }
  // Each job's periods are not in a report, only their summary.
  Figure periods = ct::experiment::MeansFigure("periods");
  // The figure is listed in its place, third, but marked as having nothing to show.
  periods.unavailable = true;
  std::vector<Figure> figures{std::move(share), std::move(score), std::move(periods)};
  // One entry with a comparison is enough to add both difference figures; entries without one put
  // no points in them.
  if (compared) {
    figures.push_back(std::move(shareEffect));
    figures.push_back(std::move(scoreEffect));
  }
  return figures;
}

}  // namespace ct::organisation
