// clarvel-cli's series (--series), the trajectory behind the charts: one CSV row per
// combination, job, period and level with the settings, the seed, the job, the period, the
// level, its size, the number of women, the mean score and the replaced count after that
// period.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/common/options.h"
#include "cli/common/output.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"

namespace ct::cli::clarvel {

using ct::organisation::ClarvelSettings;
using ct::organisation::kLevels;

// The measures of one period, for the series.
struct ClarvelPeriodRecord {
  int period = 0;
  std::array<int, kLevels + 1> women{};
  std::array<double, kLevels + 1> meanScore{};
  int replaced = 0;
};

// The series of a job set. Each job's periods go into a vector of its own, reserved for the
// usual length of a job just before it starts, so that recording hardly ever allocates while
// the job runs.
class ClarvelSeries {
 public:
  ClarvelSeries() = default;  // closed: records nothing
  // Opens the file at once, so that an unwritable one is reported before any job runs.
  ClarvelSeries(const std::string& path, const JobSet<ClarvelSettings>& jobSet);

  bool IsOpen() const { return output_.has_value(); }

  // The observer of job j of combination c; called on that job's worker just before it runs.
  auto PeriodObserver(int combination, int job) {
    const auto c = static_cast<std::size_t>(combination);
    std::vector<ClarvelPeriodRecord>& periods = periods_[c][static_cast<std::size_t>(job)];
    periods.reserve(UsualPeriods(combinations_[c]));
    return [&periods](const ct::organisation::Organisation& org) {
      periods.push_back(
          ClarvelPeriodRecord{org.PeriodNo, org.FemaleCount, org.MeanScore, org.ReplacedCount});
    };
  }

  // Writes the rows of every job run here to the temporary file; Publish puts it in place.
  void Write(std::uint64_t seed);
  void Publish();

 private:
  // A job usually ends within a few dozen periods.
  static std::size_t UsualPeriods(const ClarvelSettings& settings) {
    return std::min<std::size_t>(16 + static_cast<std::size_t>(12.0 / settings.leaveChance),
                                 static_cast<std::size_t>(settings.maxPeriods));
  }

  std::optional<AtomicOutput> output_;
  std::vector<ClarvelSettings> combinations_;
  std::vector<std::vector<std::vector<ClarvelPeriodRecord>>> periods_;  // [c][job][period]
};

}  // namespace ct::cli::clarvel
