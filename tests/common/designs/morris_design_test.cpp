// Morris trajectories: k + 1 points on the p-level grid, each step moving one factor by
// delta = p / (2 (p - 1)) of its range, up or down, each factor once, as the recorded steps
// say; every grid level visited equally often; starts, directions and orders at random, from
// the seed alone.
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "common/designs/morris_design.h"

namespace {

using ct::designs::Design;
using ct::designs::DesignFactor;
using ct::designs::DesignKind;
using ct::designs::MorrisDesign;

const std::vector<DesignFactor> kFactors = {{"outgroup", 0.05, 0.4},
                                            {"notice_extreme", 0.5, 1.0},
                                            {"notice_middle", 0.2, 0.8},
                                            {"lose", 0.0, 0.3}};

// A value's level on the factor's grid of p levels, checked to lie on it.
int LevelOf(const DesignFactor& factor, double value, int levels) {
  const double level = (value - factor.low) / (factor.high - factor.low) * (levels - 1);
  EXPECT_NEAR(level, std::round(level), 1e-9) << factor.name << " " << value;
  return static_cast<int>(std::round(level));
}

TEST(MorrisDesign, TrajectoriesStepOneFactorAtATimeOnTheGrid) {
  struct Case {
    int levels;
    double delta;
  };
  const Case cases[] = {{2, 1.0}, {4, 2.0 / 3.0}, {6, 0.6}, {8, 4.0 / 7.0}};
  const std::size_t k = kFactors.size();
  const std::size_t r = 50;
  for (const Case& c : cases) {
    const Design design = MorrisDesign(17, kFactors, r, c.levels);
    EXPECT_EQ(design.kind, DesignKind::Morris);
    EXPECT_EQ(design.levels, c.levels);
    EXPECT_DOUBLE_EQ(design.delta, c.delta);
    ASSERT_EQ(design.points.points(), r * (k + 1));
    ASSERT_EQ(design.steps.size(), r * k);
    EXPECT_EQ(design.groups, r);
    for (std::size_t t = 0; t < r; ++t) {
      std::set<std::size_t> moved;
      for (std::size_t s = 0; s < k; ++s) {
        const auto before = design.points.point(t * (k + 1) + s);
        const auto after = design.points.point(t * (k + 1) + s + 1);
        const auto& step = design.steps[t * k + s];
        moved.insert(step.factor);
        EXPECT_DOUBLE_EQ(std::fabs(step.change), c.delta);
        for (std::size_t f = 0; f < k; ++f) {
          const int from = LevelOf(kFactors[f], before[f], c.levels);
          const int to = LevelOf(kFactors[f], after[f], c.levels);
          EXPECT_GE(from, 0);
          EXPECT_LT(from, c.levels);
          const int change = f == step.factor ? (step.change > 0 ? 1 : -1) * c.levels / 2 : 0;
          EXPECT_EQ(to - from, change)
              << "levels " << c.levels << " trajectory " << t << " step " << s << " factor " << f;
        }
      }
      EXPECT_EQ(moved.size(), k) << "trajectory " << t;
    }
  }
}

TEST(MorrisDesign, EveryLevelIsVisitedEquallyOftenInRandomOrders) {
  const int levels = 4;
  const std::size_t k = kFactors.size();
  const std::size_t r = 2000;
  const Design design = MorrisDesign(23, kFactors, r, levels);
  std::vector<int> visits(levels, 0);
  for (std::size_t p = 0; p < design.points.points(); ++p)
    for (std::size_t f = 0; f < k; ++f)
      ++visits[static_cast<std::size_t>(LevelOf(kFactors[f], design.points.at(p, f), levels))];
  const double all = static_cast<double>(design.points.points() * k);
  for (int level = 0; level < levels; ++level)
    EXPECT_NEAR(visits[static_cast<std::size_t>(level)] / all, 0.25, 0.015) << "level " << level;

  // Each factor moves first in about a quarter of the trajectories, and up in about half.
  std::vector<int> first(k, 0);
  int up = 0;
  for (std::size_t t = 0; t < r; ++t) {
    ++first[design.steps[t * k].factor];
    for (std::size_t s = 0; s < k; ++s)
      up += design.steps[t * k + s].change > 0;
  }
  for (std::size_t f = 0; f < k; ++f)
    EXPECT_NEAR(first[f] / static_cast<double>(r), 0.25, 0.04) << "factor " << f;
  EXPECT_NEAR(up / static_cast<double>(r * k), 0.5, 0.02);
}

TEST(MorrisDesign, PointsFollowFromTheSeedAlone) {
  const Design first = MorrisDesign(5, kFactors, 20, 4);
  const Design again = MorrisDesign(5, kFactors, 20, 4);
  EXPECT_EQ(again.points, first.points);
  EXPECT_EQ(again.steps, first.steps);
  EXPECT_NE(MorrisDesign(6, kFactors, 20, 4).points, first.points);
}

}  // namespace
