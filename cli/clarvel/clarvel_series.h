// The trajectory behind the charts, as CSV: one row per combination, job, period and
// level with the settings, the seed, the job, the period, the level, its size, the number
// of women, the mean score and the replaced count after that period.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/clarvel/clarvel_job.h"
#include "cli/clarvel/clarvel_settings.h"

namespace ct::cli::clarvel {

struct ClarvelSeries {
  ClarvelSettings settings;
  std::vector<std::vector<ClarvelPeriodRecord>> jobs;  // by job; empty where not run here
};

std::string SeriesText(std::uint64_t seed, const std::vector<ClarvelSeries>& series);

}  // namespace ct::cli::clarvel
