// How long a Clarvel job runs. Every member of the staff leaves with the turnover chance p in
// every period, whatever the level, and a job ends in the period in which the last of the
// first staff (1424 people) leaves; so a job runs more than n periods with chance
//   1 - (1 - (1 - p)^n)^1424.
// From it the tool refuses a turnover so low that most jobs would be stopped at the period
// limit, and weighs jobs by their expected length for the progress bar.
#pragma once

#include <cstdint>

namespace ct::cli::clarvel {

// The chance that a job runs more than `periods` periods.
double ChanceOfRunningLonger(double turnover, double periods);

// The periods a job runs on average when it is stopped at periodLimit.
double ExpectedPeriods(double turnover, std::int32_t periodLimit);

// The lowest turnover at which at least half the jobs end within periodLimit periods.
double LowestTurnover(std::int32_t periodLimit);

}  // namespace ct::cli::clarvel
