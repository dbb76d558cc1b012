// Shares that make a whole, as whole percentages that still add up to 100: each share's
// percentage rounded down, and the points left over given one each to the shares with the
// largest remainders (the earlier share first where two are equal). So a table of a level's
// men and women, or of a group's seven categories, never reads 99 % or 101 % in all.
#pragma once

#include <span>
#include <vector>

namespace ct {

// Shares of a whole, each in 0..1 and together 1 (within rounding); any other list, and a
// list of zeros (a group that recalled nothing), is rounded share by share instead.
std::vector<int> WholePercents(std::span<const double> shares);

}  // namespace ct
