#include "cli/clarvel/job_length.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "organisation/model/organisation.h"

namespace ct::cli::clarvel {

namespace {

constexpr double kFirstStaff = ct::organisation::kSlots;

}  // namespace

// Written with log1p and expm1 so that it holds for turnovers down to the smallest doubles.
double ChanceOfRunningLonger(double turnover, double periods) {
  const double stayedAll = std::exp(periods * std::log1p(-turnover));  // one member
  return -std::expm1(kFirstStaff * std::log1p(-stayedAll));
}

// The sum of the chances of running longer than 0, 1, ..., limit - 1 periods. The chance
// changes over about 1/p periods, so a block of up to p/100 periods is summed as its middle
// term times its width: exact for the usual turnovers, close enough for the tiny ones.
double ExpectedPeriods(double turnover, std::int32_t periodLimit) {
  const double limit = periodLimit;
  const double block = std::max(1.0, std::floor(0.01 / turnover));
  double sum = 0.0;
  for (double first = 0.0; first < limit; first += block) {
    const double width = std::min(block, limit - first);
    const double chance = ChanceOfRunningLonger(turnover, first + (width - 1.0) / 2.0);
    sum += width * chance;
    if (chance < 1e-12) break;
  }
  return sum;
}

// Half the jobs end within n periods where (1 - (1 - p)^n)^1424 = 1/2.
double LowestTurnover(std::int32_t periodLimit) {
  const double stayedAll = -std::expm1(-std::numbers::ln2 / kFirstStaff);
  return -std::expm1(std::log(stayedAll) / periodLimit);
}

}  // namespace ct::cli::clarvel
