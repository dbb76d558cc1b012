/*
 * Holds each job's periods in memory and turns them into CSV text once the jobs are done. The
 * constructor opens the output and lays out the vectors, PeriodObserver fills them, then Write
 * hands the rows over and Publish follows; on a closed series both do nothing.
 */
#include "cli/clarvel/clarvel_series.h"

#include <sstream>

#include "common/job_set_settings.h"
#include "common/number_text.h"
#include "organisation/model/clarvel_schema.h"

namespace ct::cli::clarvel {

using ct::organisation::kClarvelSchema;

ClarvelSeries::ClarvelSeries(const std::string& path, const JobSet<ClarvelSettings>& jobSet)
    : combinations_(jobSet.combinations) {
  output_.emplace("--series", path);
  // Sized in full here, because PeriodObserver indexes without growing and keeps references into
  // these vectors.
  periods_.assign(combinations_.size(), std::vector<std::vector<ClarvelPeriodRecord>>(
                                            static_cast<std::size_t>(jobSet.run.jobs)));
}

void ClarvelSeries::Publish() {
  if (output_) output_->Publish();
}

void ClarvelSeries::Write(std::uint64_t seed) {
  if (!output_) return;
  std::ostringstream out;
  // The names here and the values below come from the same schema with the same
  // CsvColumn::Leading, which keeps header and rows in step.
  out << ct::CsvSettingNames(kClarvelSchema, CsvColumn::Leading) << ',' << kSeedSetting.field
      << ",job,period,level,size,women,mean_score,replaced\n";
  for (std::size_t c = 0; c < combinations_.size(); ++c) {
    const ClarvelSettings& s = combinations_[c];
    const std::string settings = ct::CsvSettingValues(kClarvelSchema, s, CsvColumn::Leading) + ',' +
                                 std::to_string(seed) + ',';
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
  output_->Write(out.str());
}

}  // namespace ct::cli::clarvel
