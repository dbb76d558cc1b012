// The bootstrap's parts: quantiles between order statistics by hand, the percentile interval,
// and resamples drawn from their own seeds, uniform over the groups.
#include <vector>

#include <gtest/gtest.h>

#include "common/designs/bootstrap.h"

namespace {

using ct::designs::DrawResample;
using ct::designs::Interval;
using ct::designs::PercentileInterval;
using ct::designs::Quantile;

// Quantile q stands at position q * (n - 1) in the sorted values, counted from 0: for 5, 1, 4, 2,
// 3 and q = 0.1 that is 0.4, so 1 + 0.4 * (2 - 1) = 1.4.
TEST(Bootstrap, QuantilesInterpolateBetweenOrderStatistics) {
  struct Case {
    std::vector<double> values;
    double q;
    double quantile;
  };
  const Case cases[] = {
      {{5, 1, 4, 2, 3}, 0.5, 3.0}, {{5, 1, 4, 2, 3}, 0.25, 2.0}, {{5, 1, 4, 2, 3}, 0.1, 1.4},
      {{5, 1, 4, 2, 3}, 0.0, 1.0}, {{5, 1, 4, 2, 3}, 1.0, 5.0},  {{7}, 0.975, 7.0},
      {{10, 0}, 0.025, 0.25},
  };
  for (Case c : cases)
    EXPECT_DOUBLE_EQ(Quantile(c.values, c.q), c.quantile) << "q " << c.q;
}

TEST(Bootstrap, PercentileIntervalRunsFromTwoAndAHalfToNinetySevenAndAHalf) {
  std::vector<double> estimates;
  // Pushed in falling order, so the interval cannot lean on sorted input; with 101 values its ends
  // stand at positions 0.025 * 100 = 2.5 and 97.5.
  for (int i = 100; i >= 0; --i)
    estimates.push_back(i);
  EXPECT_EQ(PercentileInterval(estimates), (Interval{2.5, 97.5}));
  EXPECT_EQ(PercentileInterval({}), std::nullopt);
  EXPECT_EQ(PercentileInterval({0.3, 0.3, 0.3}), (Interval{0.3, 0.3}));
}

TEST(Bootstrap, ResamplesDrawFromTheirOwnSeedsUniformly) {
  std::vector<std::size_t> first(1000);
  std::vector<std::size_t> again(1000);
  std::vector<std::size_t> next(1000);
  // Seed, resample number and group count go in; the seed and the number together fix the rows.
  DrawResample(7, 0, 10, first);
  DrawResample(7, 0, 10, again);
  DrawResample(7, 1, 10, next);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, next);
  std::vector<std::size_t> other(1000);
  DrawResample(8, 0, 10, other);
  EXPECT_NE(first, other);
  std::vector<int> counts(10, 0);
  for (const std::size_t row : first) {
    ASSERT_LT(row, 10u);
    ++counts[row];
  }
  // 1000 draws over 10 groups expect 100 in each, with standard deviation sqrt(1000 * 0.1 * 0.9) =
  // 9.5, so the margin is about four of them.
  for (const int count : counts)
    EXPECT_NEAR(count, 100, 40);
}

}  // namespace
