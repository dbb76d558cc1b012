#include "organisation/job_set/clarvel_series.h"

#include "common/job_set_settings.h"
#include "common/number_text.h"
#include "organisation/model/clarvel_schema.h"

namespace ct::organisation {

namespace {

// The settings written only where given end each row, after a comma; nothing where the job set
// shows none (the series has always left out the period limit).
std::string Trailing(const std::string& columns) {
  return columns.empty() ? std::string() : ',' + columns;
}

}  // namespace

std::string ClarvelSeriesHeader(ShownFields shown) {
  return CsvSettingNames(kClarvelSchema, CsvColumn::Leading, shown) + ',' +
         std::string(kSeedSetting.field) + ",job,period,level,size,women,mean_score,replaced" +
         Trailing(CsvSettingNames(kClarvelSchema, CsvColumn::Trailing,
                                  WhereGivenOf(kClarvelSchema, shown))) +
         '\n';
}

void AppendClarvelSeriesRows(std::string& out, const ClarvelSettings& settings, std::uint64_t seed,
                             std::size_t job, const std::vector<ClarvelPeriodRecord>& periods,
                             ShownFields shown) {
  const std::string lead = CsvSettingValues(kClarvelSchema, settings, CsvColumn::Leading, shown) +
                           ',' + std::to_string(seed) + ',' + std::to_string(job) + ',';
  const std::string end = Trailing(CsvSettingValues(kClarvelSchema, settings, CsvColumn::Trailing,
                                                    WhereGivenOf(kClarvelSchema, shown))) +
                          '\n';
  const auto& sizes = settings.shape;
  for (const ClarvelPeriodRecord& period : periods) {
    for (int level = 1; level <= kLevels; ++level) {
      out += lead + std::to_string(period.period) + ',' + std::to_string(level) + ',' +
             std::to_string(sizes[static_cast<std::size_t>(level)]) + ',' +
             std::to_string(period.women[level]) + ',' + ShortestText(period.meanScore[level]) +
             ',' + std::to_string(period.replaced) + end;
    }
  }
}

}  // namespace ct::organisation
