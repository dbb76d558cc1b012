#include "cli/clarvel/clarvel_series.h"

#include <sstream>

#include "cli/common/number_text.h"

namespace ct::cli::clarvel {

std::string SeriesText(std::uint64_t seed, const std::vector<ClarvelSeries>& series) {
  std::ostringstream out;
  out << "shape,bias,turnover,seed,job,period,level,size,women,mean_score,replaced\n";
  for (const ClarvelSeries& combination : series) {
    const ClarvelSettings& s = combination.settings;
    const std::string settings = ShapeName(s.shape) + ',' + ShortestText(s.bias) + ',' +
                                 ShortestText(s.leaveChance) + ',' + std::to_string(seed) + ',';
    const auto& sizes = ct::organisation::LevelSizesOf(s.shape);
    for (std::size_t job = 0; job < combination.jobs.size(); ++job) {
      for (const ClarvelPeriodRecord& period : combination.jobs[job]) {
        for (int level = 1; level <= kLevels; ++level) {
          out << settings << job << ',' << period.period << ',' << level << ',' << sizes[level]
              << ',' << period.women[level] << ',' << ShortestText(period.meanScore[level]) << ','
              << period.replaced << '\n';
        }
      }
    }
  }
  return out.str();
}

}  // namespace ct::cli::clarvel
