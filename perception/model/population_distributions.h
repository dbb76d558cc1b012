// The three population distributions of the trait ("bell", "skew", "bimodal") and the
// cumulative walk that turns a uniform draw into a category.
#pragma once

#include <array>
#include <cstddef>

namespace ct::perception {

inline constexpr int kCategories = 7;

enum class PopulationDistribution { Bell, Skew, Bimodal };
inline constexpr int kPopDistributionCount = 3;

// Share of each category 1..7 (index 0 unused); one row per distribution, in the order
// above. Summed in category order in double precision, every row reaches exactly 1.0 at
// category 7.
using CategoryDistribution = std::array<double, kCategories + 1>;
inline constexpr std::array<CategoryDistribution, kPopDistributionCount> PopDistributions{{
    {0.0, 0.05, 0.1, 0.2, 0.3, 0.2, 0.1, 0.05},
    {0.0, 0.25, 0.35, 0.2, 0.1, 0.05, 0.03, 0.02},
    {0.0, 0.25, 0.15, 0.075, 0.05, 0.075, 0.15, 0.25},
}};

// The running sums of each row, added in category order and rounded to double after each
// addition, exactly as the walk over the row forms them.
inline constexpr std::array<CategoryDistribution, kPopDistributionCount> CumulativeDistributions =
    [] {
      std::array<CategoryDistribution, kPopDistributionCount> cumulative{};
      for (std::size_t row = 0; row < kPopDistributionCount; ++row) {
        double runningSum = 0.0;
        for (std::size_t category = 1; category <= kCategories; ++category) {
          runningSum += PopDistributions[row][category];
          cumulative[row][category] = runningSum;
        }
      }
      return cumulative;
    }();

// The count below relies on the running sums rising strictly and ending at exactly 1.0.
static_assert([] {
  for (const CategoryDistribution& cumulative : CumulativeDistributions) {
    for (std::size_t category = 2; category <= kCategories; ++category) {
      if (!(cumulative[category - 1] < cumulative[category])) return false;
    }
    if (cumulative[kCategories] != 1.0) return false;
  }
  return true;
}());

// The first category whose running sum is greater than or equal to u, so a u equal to a
// running sum falls into the lower category. The running sums rise with the category, so
// that category is 1 plus the number of running sums below u; a u below 1 gives 7 at most,
// since the sum at 7 is exactly 1. Counting avoids a data-dependent branch per category.
inline int CategoryForDraw(const CategoryDistribution& cumulative, double u) {
  int category = 1;
  for (std::size_t below = 1; below < kCategories; ++below) {
    category += static_cast<int>(cumulative[below] < u);
  }
  return category;
}

inline constexpr const CategoryDistribution& SharesOf(PopulationDistribution distribution) {
  return PopDistributions[static_cast<std::size_t>(distribution)];
}

inline constexpr const CategoryDistribution& CumulativeDistribution(
    PopulationDistribution distribution) {
  return CumulativeDistributions[static_cast<std::size_t>(distribution)];
}

}  // namespace ct::perception
