// How long a Clarvel job runs. Every member of the staff leaves with the leave chance p in
// every period, whatever the level, and a job ends in the period in which the last of the
// first staff (1424 people) leaves; so a job runs more than n periods with chance
//   1 - (1 - (1 - p)^n)^1424.
// From it a leave chance so low that most jobs would be stopped at the period limit is
// refused, and the tools weigh jobs by their expected length for the progress bar.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ct::organisation {

// The chance that a job runs more than `periods` periods.
double ChanceOfRunningLonger(double leaveChance, double periods);

// The periods a job runs on average when it is stopped at periodLimit.
double MeanJobLength(double leaveChance, std::int32_t periodLimit);

// The lowest leave chance at which at least half the jobs end within periodLimit periods.
double LowestLeaveChance(std::int32_t periodLimit);

// Most jobs at a leave chance below the lowest would be stopped at the limit: a job set of
// them says nothing and takes as long as the limit allows. The line that refuses such a
// chance, given as text to the option or field leaveChanceWho, names the lowest chance the
// limit allows; none for a chance that is allowed.
std::optional<std::string> TooLowLeaveChance(double leaveChance, std::string_view text,
                                             std::string_view leaveChanceWho,
                                             std::int32_t periodLimit,
                                             std::string_view periodLimitWho);

}  // namespace ct::organisation
