// Clarvel's records of a job read back, each field checked for what a job can leave.
#include "organisation/job_set/clarvel_job_set.h"

namespace ct::organisation {

using ct::report::Record;

ClarvelJobResult ClarvelJobSet::JobFromJson(const Record& record) {
  ClarvelJobResult result;
  result.periods = static_cast<int>(record.Field("periods").Whole(1, kMaxPeriodsSetting.high));
  const Record women = record.Field("women");
  const Record meanScore = record.Field("mean_score");
  women.Length(kLevels);
  meanScore.Length(kLevels);
  for (int level = 1; level <= kLevels; ++level) {
    const auto index = static_cast<std::size_t>(level - 1);
    result.women[level] = static_cast<int>(women.Item(index).Whole(0, kSlots));
    result.meanScore[level] = meanScore.Item(index).Real();
  }
  if (const std::optional<Record> unfinished = record.OptionalField("unfinished"))
    result.finished = !unfinished->Flag();
  return result;
}

}  // namespace ct::organisation
