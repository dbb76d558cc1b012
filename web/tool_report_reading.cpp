/*
 * Checks a report field by field and keeps only a short summary of it. ReadToolReport picks the
 * program from the first result, then passes each entry to that program's checker, which adds the
 * label and returns the number of finished jobs. The statistics are checked but not returned. A
 * refusal leaves as an exception, so the caller never gets half a report.
 */
#include "web/tool_report_reading.h"

#include <cstdint>
#include <limits>
#include <string>

#include "common/job_set_settings.h"
#include "common/report/record_reader.h"
#include "organisation/batch/clarvel_job_set.h"
#include "perception/batch/tamsel_job_set.h"
#include "web/experiment_plan.h"

namespace ct::web {

namespace {

using ct::organisation::ClarvelJobSet;
using ct::perception::batch::TamselJobSet;
using ct::report::Record;
using ct::report::RecordError;
using nlohmann::json;

// A statistic: a number, or null where no job finished.
void CheckStatistic(const Record& statistic, bool anyFinished) {
  if (statistic.json().is_null()) {
    if (anyFinished) statistic.Refuse("is null, though some job finished");
    return;
  }
  // Called for its check alone; the number is dropped. A number is accepted even where no job
  // finished.
  statistic.Real();
}

void CheckMeanSd(const Record& summary, bool anyFinished) {
  CheckStatistic(summary.Field("mean"), anyFinished);
  CheckStatistic(summary.Field("sd"), anyFinished);
}

// A Clarvel entry: its settings, how many jobs were stopped at the limit, the periods and
// every level.
int CheckClarvelEntry(const Record& entry, int jobs, json& read) {
  using namespace ct::organisation;
  const ClarvelSettings settings = ClarvelJobSet::SettingsFromJson(entry.Field("settings"));
  // The upper bound keeps the finished count returned below from going negative. With 10 jobs and
  // 10 unfinished, any is false, the statistics may be null and 0 is returned.
  const int unfinished = static_cast<int>(entry.Field("unfinished").Whole(0, jobs));
  const bool any = unfinished < jobs;
  const Record periods = entry.Field("periods");
  for (const char* statistic : {"mean", "sd", "min", "max"})
    CheckStatistic(periods.Field(statistic), any);
  const Record levels = entry.Field("levels");
  levels.Length(kLevels);
  const auto& sizes = LevelSizesOf(settings.shape);
  for (int level = 1; level <= kLevels; ++level) {
    const Record item = levels.Item(static_cast<std::size_t>(level - 1));
    // A range of one value forces each level to stand in its place: level 1 must be item 0, level
    // 2 item 1.
    item.Field("level").Whole(level, level);
    // The expected size depends on the shape, which is why the settings are read first.
    item.Field("size").Whole(sizes[level], sizes[level]);
    CheckMeanSd(item.Field("women_share"), any);
    CheckMeanSd(item.Field("mean_score"), any);
  }
  read["label"] = CombinationLabel(settings);
  return jobs - unfinished;
}

// A Tamsel2 entry: its settings and every group's periods.
int CheckTamselEntry(const Record& entry, int jobs, json& read) {
  using namespace ct::perception;
  const TamselSettings settings = TamselJobSet::SettingsFromJson(entry.Field("settings"));
  const Record cells = entry.Field("cells");
  cells.Length(kGroups * kPeriodsPerRun);
  std::size_t index = 0;
  for (int group = 1; group <= kGroups; ++group) {
    for (int period = 1; period <= kPeriodsPerRun; ++period) {
      // The index runs on across groups, so the cells must be ordered by group and then by period:
      // group 2 begins at index kPeriodsPerRun.
      const Record cell = cells.Item(index++);
      cell.Field("group").Whole(group, group);
      cell.Field("period").Whole(period, period);
      // Passing true means that null is refused for these measures.
      for (const char* measure : {"M", "Pd", "Var"})
        CheckMeanSd(cell.Field(measure), true);
      cell.Field("valid_runs").Real();
    }
  }
  read["label"] = CombinationLabel(settings);
  return jobs;
}

}  // namespace

json ReadToolReport(std::string_view text) {
  const json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) throw RecordError("", "is not JSON");
  const Record root(parsed);
  if (!parsed.is_object()) root.Refuse("is not a report (no object of fields)");
  // Tested before the results, so that a shard's file gets the advice to merge and not a complaint
  // about some other field.
  if (root.OptionalField("partial"))
    root.Refuse(
        "is a shard's partial result, not a report: merge the shards with the tool's "
        "merge and open what it writes");
  const Record results = root.Field("results");
  // Item(0) is read next and needs an entry to exist.
  if (results.Length() == 0) results.Refuse("is empty");
  // The first entry tells the tool: Clarvel's has levels, Tamsel2's cells.
  const bool clarvel = results.Item(0).json().contains("levels");
  json entries = json::array();
  for (std::size_t i = 0; i < results.Length(); ++i) {
    const Record entry = results.Item(i);
    json read;
    // Sent as text because JavaScript numbers hold whole values exactly only up to 2^53:
    // 9007199254740993 would arrive as 9007199254740992.
    read["seed"] = std::to_string(entry.Field(kSeedSetting.field).Count(kSeedSetting));
    const int jobs = entry.Field(kJobsSetting.field).Count(kJobsSetting);
    read["jobs"] = jobs;
    // The choice made from the first entry holds for all of them, so one report cannot mix the two
    // programs' entries.
    read["finished"] =
        clarvel ? CheckClarvelEntry(entry, jobs, read) : CheckTamselEntry(entry, jobs, read);
    entries.push_back(std::move(read));
  }
  bool stopped = false;
  if (const auto mark = root.OptionalField("stopped")) {
    // The count is checked and then dropped; the presence of the mark is what sets stopped.
    mark->Field("jobs_asked").Count(kJobsSetting);
    stopped = true;
  }
  // Each inner list is a pair that starts with a string, so the JSON library builds an object here
  // and not an array.
  return {{"program", clarvel ? ClarvelJobSet::kProgram : TamselJobSet::kProgram},
          {"stopped", stopped},
          {"entries", std::move(entries)}};
}

}  // namespace ct::web
