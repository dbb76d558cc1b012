// Clarvel's series, the trajectory behind its charts: after every period of a job, each
// level's women, mean score and size and the replaced count, one CSV row per combination,
// job, period and level with the settings, the seed and the job.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"

namespace ct::organisation {

// The measures of one period.
struct ClarvelPeriodRecord {
  int period = 0;
  std::array<int, kLevels + 1> women{};
  std::array<double, kLevels + 1> meanScore{};
  int replaced = 0;
};

inline ClarvelPeriodRecord RecordClarvelPeriod(const Organisation& org) {
  return ClarvelPeriodRecord{org.PeriodNo, org.FemaleCount, org.MeanScore, org.ReplacedCount};
}

// A job usually ends within a few dozen periods.
inline std::size_t UsualClarvelPeriods(const ClarvelSettings& settings) {
  return std::min<std::size_t>(16 + static_cast<std::size_t>(12.0 / settings.leaveChance),
                               static_cast<std::size_t>(settings.maxPeriods));
}

std::string ClarvelSeriesHeader();
void AppendClarvelSeriesRows(std::string& out, const ClarvelSettings& settings, std::uint64_t seed,
                             std::size_t job, const std::vector<ClarvelPeriodRecord>& periods);

}  // namespace ct::organisation
