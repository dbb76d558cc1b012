// Clarvel's records of a partial result read back, each field through its setting's table or
// checked for what a job can leave.
#include "organisation/batch/clarvel_job_set.h"

namespace ct::organisation {

using ct::report::Record;

// Each field is looked up by its setting's own name and read against that same setting, so a
// change to the setting's names or range changes what is accepted here.
ClarvelSettings ClarvelJobSet::SettingsFromJson(const Record& record) {
  ClarvelSettings settings;
  settings.shape = record.Field(kShapeSetting.field).Named(kShapeSetting);
  settings.bias = record.Field(kBiasSetting.field).Number(kBiasSetting);
  settings.leaveChance = record.Field(kLeaveChanceSetting.field).Number(kLeaveChanceSetting);
  settings.maxPeriods = record.Field(kMaxPeriodsSetting.field).Count(kMaxPeriodsSetting);
  return settings;
}

ClarvelJobResult ClarvelJobSet::JobFromJson(const Record& record) {
  ClarvelJobResult result;
  result.periods = static_cast<int>(record.Field("periods").Whole(1, kMaxPeriodsSetting.high));
  const Record women = record.Field("women");
  const Record meanScore = record.Field("mean_score");
  // Both lengths are checked before the loop, which then reads items 0 to kLevels - 1 of each
  // list.
  women.Length(kLevels);
  meanScore.Length(kLevels);
  for (int level = 1; level <= kLevels; ++level) {
    // The record's lists start at 0 and the result's arrays at level 1: item 0 goes to level 1,
    // item 7 to level 8.
    const auto index = static_cast<std::size_t>(level - 1);
    result.women[level] = static_cast<int>(women.Item(index).Whole(0, kSlots));
    result.meanScore[level] = meanScore.Item(index).Real();
  }
  // The mark is optional: without it the job keeps its default of finished, and a true flag makes
  // finished false.
  if (const std::optional<Record> unfinished = record.OptionalField("unfinished"))
    result.finished = !unfinished->Flag();
  return result;
}

}  // namespace ct::organisation
