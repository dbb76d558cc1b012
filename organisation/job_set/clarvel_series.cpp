/*
 * Makes the CSV text of a job's course: a header, and rows appended to a string that the caller
 * owns and may fill from many jobs. The header and the rows spell out their columns separately, so
 * a change to one needs the same change in the other.
 */
#include "organisation/job_set/clarvel_series.h"

#include "common/job_set_settings.h"
#include "common/number_text.h"
#include "organisation/model/clarvel_schema.h"

namespace ct::organisation {

std::string ClarvelSeriesHeader() {
  return CsvSettingNames(kClarvelSchema, CsvColumn::Leading) + ',' +
         std::string(kSeedSetting.field) + ",job,period,level,size,women,mean_score,replaced\n";
}

void AppendClarvelSeriesRows(std::string& out, const ClarvelSettings& settings, std::uint64_t seed,
                             std::size_t job, const std::vector<ClarvelPeriodRecord>& periods) {
  // The settings, seed and job are the same on every row of a call, so their text is built once.
  const std::string lead = CsvSettingValues(kClarvelSchema, settings, CsvColumn::Leading) + ',' +
                           std::to_string(seed) + ',' + std::to_string(job) + ',';
  const auto& sizes = LevelSizesOf(settings.shape);
  for (const ClarvelPeriodRecord& period : periods) {
    for (int level = 1; level <= kLevels; ++level) {
      // The replaced count belongs to the whole period and is repeated on each level's row; it
      // must not be summed over levels.
      out += lead + std::to_string(period.period) + ',' + std::to_string(level) + ',' +
             std::to_string(sizes[level]) + ',' + std::to_string(period.women[level]) + ',' +
             ShortestText(period.meanScore[level]) + ',' + std::to_string(period.replaced) + '\n';
    }
  }
}

}  // namespace ct::organisation
