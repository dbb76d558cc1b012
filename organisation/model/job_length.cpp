#include "organisation/model/job_length.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "organisation/model/organisation.h"

namespace ct::organisation {

namespace {

constexpr double kFirstStaff = kSlots;

// The lowest leave chance, rounded up to three digits so that the number shown is itself
// allowed.
std::string LowestLeaveChanceText(std::int32_t periodLimit) {
  const double lowest = LowestLeaveChance(periodLimit);
  const double unit = std::pow(10.0, std::floor(std::log10(lowest)) - 2.0);
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", std::ceil(lowest / unit * (1.0 + 1e-9)) * unit);
  return text;
}

}  // namespace

// Written with log1p and expm1 so that it holds for leave chances down to the smallest doubles.
double ChanceOfRunningLonger(double leaveChance, double periods) {
  const double stayedAll = std::exp(periods * std::log1p(-leaveChance));  // one member
  return -std::expm1(kFirstStaff * std::log1p(-stayedAll));
}

// The sum of the chances of running longer than 0, 1, ..., limit - 1 periods. The chance
// changes over about 1/p periods, so a block of up to p/100 periods is summed as its middle
// term times its width: exact for the usual leave chances, close enough for the tiny ones.
double MeanJobLength(double leaveChance, std::int32_t periodLimit) {
  const double limit = periodLimit;
  const double block = std::max(1.0, std::floor(0.01 / leaveChance));
  double sum = 0.0;
  for (double first = 0.0; first < limit; first += block) {
    const double width = std::min(block, limit - first);
    const double chance = ChanceOfRunningLonger(leaveChance, first + (width - 1.0) / 2.0);
    sum += width * chance;
    if (chance < 1e-12) break;
  }
  return sum;
}

// Half the jobs end within n periods where (1 - (1 - p)^n)^1424 = 1/2.
double LowestLeaveChance(std::int32_t periodLimit) {
  const double stayedAll = -std::expm1(-std::numbers::ln2 / kFirstStaff);
  return -std::expm1(std::log(stayedAll) / periodLimit);
}

std::optional<std::string> TooLowLeaveChance(double leaveChance, std::string_view text,
                                             std::string_view leaveChanceWho,
                                             std::int32_t periodLimit,
                                             std::string_view periodLimitWho) {
  if (leaveChance >= LowestLeaveChance(periodLimit)) return std::nullopt;
  const std::string limitWho(periodLimitWho);
  return std::string(leaveChanceWho) + ": '" + std::string(text) + "' is too low for " + limitWho +
         " " + std::to_string(periodLimit) +
         ": most jobs would be stopped there before the first staff is replaced; allowed: a "
         "chance p with " +
         LowestLeaveChanceText(periodLimit) + " <= p < 1, or a larger " + limitWho;
}

}  // namespace ct::organisation
