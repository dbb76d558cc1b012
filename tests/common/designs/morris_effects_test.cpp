// Morris's measures through the same code the experiments use: a linear function's
// elementary effects exactly (in each factor's whole range, of either sign), an additive and
// an interacting function's mu, mu* and sigma against their values on the grid, a hand
// fixture with a step down, a trajectory left out where a point gave no value, and the same
// numbers for the same seed.
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "common/designs/draw_design.h"
#include "common/designs/morris_effects.h"

namespace {

using ct::designs::Design;
using ct::designs::DesignFactor;
using ct::designs::DesignKind;
using ct::designs::DesignRequest;
using ct::designs::DrawDesign;
using ct::designs::Estimate;
using ct::designs::EstimateMorrisEffects;
using ct::designs::MorrisEffects;
using ct::designs::MorrisStep;
using ct::designs::PointTable;

using Values = std::vector<std::optional<double>>;

template <class Function>
Values ValuesAt(const Design& design, Function f) {
  Values values;
  for (std::size_t p = 0; p < design.points.points(); ++p)
    values.push_back(f(design.points.point(p)));
  return values;
}

Design Morris(std::vector<DesignFactor> factors, int trajectories, int levels, std::uint64_t seed) {
  const auto design =
      DrawDesign(DesignRequest{DesignKind::Morris, std::move(factors), trajectories, levels, seed});
  EXPECT_TRUE(design.ok()) << design.refusal();
  return design.value();
}

bool Covers(const Estimate& estimate, double value, double slack = 0.0) {
  return estimate.interval && estimate.interval->low - slack <= value &&
         value <= estimate.interval->high + slack;
}

// f = 3 x1 - 2 x2 + 0.5 x3 with x1 in 10..20, x2 in 0..1, x3 in -1..1: every elementary
// effect is the coefficient times the range, 30, -2 and 1, whatever the step's place or sign.
TEST(MorrisEffects, LinearFunctionsEffectsExactly) {
  const std::vector<DesignFactor> factors = {{"x1", 10, 20}, {"x2", 0, 1}, {"x3", -1, 1}};
  const double effects[] = {30.0, -2.0, 1.0};
  for (const int levels : {2, 4, 6}) {
    const Design design = Morris(factors, 40, levels, 9);
    const MorrisEffects measures = EstimateMorrisEffects(
        design,
        ValuesAt(design,
                 [](std::span<const double> x) { return 3 * x[0] - 2 * x[1] + 0.5 * x[2]; }),
        {4, 200});
    ASSERT_EQ(measures.factors.size(), 3u);
    EXPECT_EQ(measures.trajectories, 40u);
    for (std::size_t i = 0; i < 3; ++i) {
      const auto& m = measures.factors[i];
      EXPECT_NEAR(*m.mu.value, effects[i], 1e-9) << "levels " << levels << " factor " << i;
      EXPECT_NEAR(*m.muStar.value, std::fabs(effects[i]), 1e-9);
      EXPECT_NEAR(*m.sigma.value, 0.0, 1e-9);
      EXPECT_NEAR(m.mu.interval->low, effects[i], 1e-9);
      EXPECT_NEAR(m.mu.interval->high, effects[i], 1e-9);
      EXPECT_NEAR(m.sigma.interval->high, 0.0, 1e-9);
    }
  }
}

// f = x1 x2 + x3^2 + (x4 - 1/2)^2 on [0, 1]^4, four levels (delta 2/3, steps from 0 or 1/3):
// - x1's effect is x2's value when x1 moves, a grid level 0, 1/3, 2/3 or 1 alike: mu = mu* =
//   1/2, sigma = sqrt(5/36) = 0.3727; and x2's the same;
// - x3's is 2/3 from 0 and 4/3 from 1/3: mu = mu* = 1, sigma = 1/3;
// - x4's is -1/3 from 0 and +1/3 from 1/3: mu = 0 cancels, mu* = 1/3, sigma = 1/3.
struct Known {
  double mu;
  double muStar;
  double sigma;
};
const Known kKnown[] = {{0.5, 0.5, 0.37267799624996495},
                        {0.5, 0.5, 0.37267799624996495},
                        {1.0, 1.0, 1.0 / 3.0},
                        {0.0, 1.0 / 3.0, 1.0 / 3.0}};
const std::vector<DesignFactor> kUnitFour = {
    {"x1", 0, 1}, {"x2", 0, 1}, {"x3", 0, 1}, {"x4", 0, 1}};

double Interacting(std::span<const double> x) {
  return x[0] * x[1] + x[2] * x[2] + (x[3] - 0.5) * (x[3] - 0.5);
}

TEST(MorrisEffects, MeetTheirGridValues) {
  EXPECT_DOUBLE_EQ(kKnown[0].sigma, std::sqrt(5.0 / 36.0));
  const Design design = Morris(kUnitFour, 1000, 4, 31);
  const MorrisEffects measures =
      EstimateMorrisEffects(design, ValuesAt(design, Interacting), {8, 1000});
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& m = measures.factors[i];
    // 1000 trajectories: mu's standard error at most 0.373 / sqrt(1000) = 0.012.
    EXPECT_NEAR(*m.mu.value, kKnown[i].mu, 0.04) << "factor " << i;
    EXPECT_NEAR(*m.muStar.value, kKnown[i].muStar, 0.04) << "factor " << i;
    EXPECT_NEAR(*m.sigma.value, kKnown[i].sigma, 0.03) << "factor " << i;
    EXPECT_LT(m.mu.interval->high - m.mu.interval->low, 0.1) << "factor " << i;
  }
  // mu* is exact where every effect has one size.
  EXPECT_NEAR(*measures.factors[3].muStar.value, 1.0 / 3.0, 1e-12);
}

// Over independent designs, the intervals hold the grid values about 95 % of the time:
// intervals too narrow or too wide, or resamples that mix trajectories' steps, would not.
TEST(MorrisEffects, IntervalsHoldTheGridValuesAboutNineteenTimesInTwenty) {
  int held = 0;
  int intervals = 0;
  for (std::uint64_t replicate = 0; replicate < 40; ++replicate) {
    const Design design = Morris(kUnitFour, 200, 4, 1000 + replicate);
    const MorrisEffects measures =
        EstimateMorrisEffects(design, ValuesAt(design, Interacting), {replicate, 500});
    for (std::size_t i = 0; i < 4; ++i) {
      const auto& m = measures.factors[i];
      held += Covers(m.mu, kKnown[i].mu, 1e-12) + Covers(m.muStar, kKnown[i].muStar, 1e-12) +
              Covers(m.sigma, kKnown[i].sigma, 1e-12);
      intervals += 3;
    }
  }
  const double share = static_cast<double>(held) / intervals;
  std::printf("%d of %d intervals hold the grid value\n", held, intervals);
  EXPECT_GE(share, 0.88);
  EXPECT_LE(share, 0.99);
}

// Two trajectories of one factor by hand, on two levels (delta 1): f goes 1 -> 3 on a step
// up (effect 2) and 2 -> 1 on a step down (effect (1 - 2) / -1 = 1): mu = mu* = 1.5,
// sigma = sqrt(((2 - 1.5)^2 + (1 - 1.5)^2) / 1) = sqrt(1/2).
TEST(MorrisEffects, TwoTrajectoriesByHand) {
  Design design;
  design.kind = DesignKind::Morris;
  design.factors = {{"x", 0.0, 1.0}};
  design.groups = 2;
  design.levels = 2;
  design.delta = 1.0;
  design.points = PointTable(4, 1);
  design.steps = {MorrisStep{0, 1.0}, MorrisStep{0, -1.0}};
  const MorrisEffects measures =
      EstimateMorrisEffects(design, Values{1.0, 3.0, 2.0, 1.0}, {1, 100});
  EXPECT_DOUBLE_EQ(*measures.factors[0].mu.value, 1.5);
  EXPECT_DOUBLE_EQ(*measures.factors[0].muStar.value, 1.5);
  EXPECT_DOUBLE_EQ(*measures.factors[0].sigma.value, std::sqrt(0.5));
  // Resamples of two trajectories: both the first, one of each, or both the second.
  EXPECT_EQ(measures.factors[0].mu.interval->low, 1.0);
  EXPECT_EQ(measures.factors[0].mu.interval->high, 2.0);
}

TEST(MorrisEffects, LeaveOutTrajectoriesWithAPointWithoutValue) {
  const std::vector<DesignFactor> factors = {{"x1", 0, 1}, {"x2", 0, 1}};
  const Design design = Morris(factors, 30, 4, 2);
  Values values = ValuesAt(design, [](std::span<const double> x) { return x[0] * x[1] + x[1]; });
  values[4 * 3 + 2] = std::nullopt;  // trajectory 4's last point
  const MorrisEffects measures = EstimateMorrisEffects(design, values, {3, 200});
  EXPECT_EQ(measures.trajectories, 29u);

  Design fewer = design;
  fewer.groups = 29;
  fewer.points = PointTable(29 * 3, 2);
  fewer.steps.clear();
  Values kept;
  std::size_t to = 0;
  for (std::size_t t = 0; t < 30; ++t) {
    if (t == 4) continue;
    for (std::size_t s = 0; s < 3; ++s) {
      for (std::size_t i = 0; i < 2; ++i)
        fewer.points.at(to, i) = design.points.at(t * 3 + s, i);
      kept.push_back(values[t * 3 + s]);
      ++to;
    }
    fewer.steps.push_back(design.steps[t * 2]);
    fewer.steps.push_back(design.steps[t * 2 + 1]);
  }
  EXPECT_EQ(EstimateMorrisEffects(fewer, kept, {3, 200}), measures);

  // One complete trajectory gives mu and mu* alone, without intervals.
  Values one(design.points.points(), std::nullopt);
  for (std::size_t p = 0; p < 3; ++p)
    one[p] = values[p];
  const MorrisEffects single = EstimateMorrisEffects(design, one, {3, 200});
  EXPECT_EQ(single.trajectories, 1u);
  EXPECT_TRUE(single.factors[0].mu.value.has_value());
  EXPECT_FALSE(single.factors[0].mu.interval.has_value());
  EXPECT_FALSE(single.factors[0].sigma.value.has_value());
}

TEST(MorrisEffects, SameSeedSameNumbers) {
  const std::vector<DesignFactor> factors = {{"x1", 0, 1}, {"x2", 0, 1}};
  const Design design = Morris(factors, 50, 4, 2);
  const Values values =
      ValuesAt(design, [](std::span<const double> x) { return std::sin(3 * x[0]) * x[1]; });
  const MorrisEffects first = EstimateMorrisEffects(design, values, {5, 300});
  EXPECT_EQ(EstimateMorrisEffects(design, values, {5, 300}), first);
  EXPECT_NE(EstimateMorrisEffects(design, values, {6, 300}).factors[0].sigma.interval,
            first.factors[0].sigma.interval);
}

TEST(MorrisEffects, RefuseAnotherDesignOrAnotherCountOfValues) {
  const Design design = Morris({{"x", 0, 1}}, 4, 4, 1);
  EXPECT_THROW(EstimateMorrisEffects(design, Values(3, 1.0), {}), std::invalid_argument);
  Design sobol = design;
  sobol.kind = DesignKind::Sobol;
  EXPECT_THROW(EstimateMorrisEffects(sobol, Values(design.points.points(), 1.0), {}),
               std::invalid_argument);
}

}  // namespace
