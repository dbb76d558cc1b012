// One whole Clarvel job without a window: staffing, then periods until every member of
// the first staff has been replaced, on the model's own steps. What it returns is the
// job's raw result, from which the batch's statistics are computed in job order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cli/clarvel/clarvel_settings.h"
#include "organisation/model/organisation.h"

namespace ct::cli::clarvel {

using ct::organisation::kLevels;

struct ClarvelJobResult {
  int periods = 0;
  std::array<int, kLevels + 1> women{};         // by level 1..8 at the end of the job
  std::array<double, kLevels + 1> meanScore{};  // by level 1..8 at the end of the job
};

// The measures of one period, for the series behind the charts.
struct ClarvelPeriodRecord {
  int period = 0;
  std::array<int, kLevels + 1> women{};
  std::array<double, kLevels + 1> meanScore{};
  int replaced = 0;
};

// org is the worker's scratch organisation, overwritten by the job; trajectory, if given,
// receives one record per period.
ClarvelJobResult RunClarvelJob(const ClarvelSettings& settings, std::uint64_t seed,
                               ct::organisation::Organisation& org,
                               std::vector<ClarvelPeriodRecord>* trajectory);

}  // namespace ct::cli::clarvel
