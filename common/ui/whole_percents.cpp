/*
 * Turns shares into whole percents in two passes, flooring first and then handing out the missing
 * points, with plain rounding for lists that fail the test for a whole.
 */
#include "common/ui/whole_percents.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace ct {

std::vector<int> WholePercents(std::span<const double> shares) {
  std::vector<int> percents;
  const double sum = std::accumulate(shares.begin(), shares.end(), 0.0);
  const bool whole = std::abs(sum - 1.0) < 1e-9 &&
                     std::all_of(shares.begin(), shares.end(),
                                 [](double share) { return share >= 0.0 && share <= 1.0; });
  // An empty list also lands here, its sum being 0, and gives an empty result.
  if (!whole) {
    for (const double share : shares)
      percents.push_back(static_cast<int>(std::nearbyint(100.0 * share)));
    return percents;
  }
  std::vector<double> remainders;
  int given = 0;
  for (const double share : shares) {
    // A share such as 0.29 is 28.999...96 % in binary: within 1e-9 of a whole percent, it is one.
    const double percent = 100.0 * share;
    const double floor = std::floor(percent + 1e-9);
    percents.push_back(static_cast<int>(floor));
    // The tolerance can lift the floor just above the percentage, so the remainder is held at 0.
    remainders.push_back(std::max(0.0, percent - floor));
    given += static_cast<int>(floor);
  }
  std::vector<std::size_t> order(shares.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&remainders](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
  // Three shares of 1/3 floor to 33 each, 99 given, so the first becomes 34.
  for (std::size_t i = 0; i < order.size() && given < 100; ++i, ++given)
    ++percents[order[i]];
  return percents;
}

}  // namespace ct
