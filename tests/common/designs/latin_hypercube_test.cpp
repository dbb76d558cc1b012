// A Latin hypercube: each factor's range cut into N strata holds one point in each, at a
// uniform place within it; the factors take orders of their own; the points follow from the
// seed alone, and the ranges only place them.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/designs/latin_hypercube.h"

namespace {

using ct::designs::Design;
using ct::designs::DesignFactor;
using ct::designs::DesignKind;
using ct::designs::LatinHypercube;

const std::vector<DesignFactor> kFactors = {
    {"bias", 0.0, 5.0}, {"hire_women", 0.3, 0.7}, {"turnover", 0.05, 0.25}, {"mean", -10, 90}};

// The stratum of each point's value of a factor, and where in its stratum it stands (0..1).
std::vector<double> Places(const Design& design, std::size_t factor) {
  const DesignFactor& f = design.factors[factor];
  const double n = static_cast<double>(design.points.points());
  std::vector<double> places;
  for (std::size_t p = 0; p < design.points.points(); ++p)
    places.push_back((design.points.at(p, factor) - f.low) / (f.high - f.low) * n);
  return places;
}

TEST(LatinHypercube, EachStratumOfEachFactorHoldsOnePoint) {
  struct Case {
    std::size_t points;
    std::size_t factors;
  };
  const Case cases[] = {{1, 1}, {2, 4}, {7, 3}, {100, 4}, {1000, 2}};
  for (const Case& c : cases) {
    const std::vector<DesignFactor> factors(kFactors.begin(),
                                            kFactors.begin() + static_cast<long>(c.factors));
    const Design design = LatinHypercube(11, factors, c.points);
    EXPECT_EQ(design.kind, DesignKind::LatinHypercube);
    ASSERT_EQ(design.points.points(), c.points);
    ASSERT_EQ(design.points.factors(), c.factors);
    EXPECT_EQ(design.groups, c.points);
    for (std::size_t f = 0; f < c.factors; ++f) {
      std::vector<int> held(c.points, 0);
      for (std::size_t p = 0; p < c.points; ++p) {
        const double value = design.points.at(p, f);
        EXPECT_GE(value, factors[f].low);
        EXPECT_LE(value, factors[f].high);
      }
      for (const double place : Places(design, f))
        ++held[std::min(c.points - 1, static_cast<std::size_t>(place))];
      EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](int h) { return h == 1; }))
          << c.points << " points, factor " << f;
    }
  }
}

TEST(LatinHypercube, PlacesWithinStrataAreUniformAndOrdersAreEachFactorsOwn) {
  const std::size_t n = 4096;
  const Design design = LatinHypercube(5, kFactors, n);
  std::vector<std::vector<std::size_t>> strata(kFactors.size());
  for (std::size_t f = 0; f < kFactors.size(); ++f) {
    double sum = 0.0;
    double lowest = 1.0;
    double highest = 0.0;
    for (const double place : Places(design, f)) {
      const double within = place - std::floor(place);
      sum += within;
      lowest = std::min(lowest, within);
      highest = std::max(highest, within);
      strata[f].push_back(static_cast<std::size_t>(place));
    }
    // The mean place of 4096 uniform places: 1/2, standard error 0.0045.
    EXPECT_NEAR(sum / static_cast<double>(n), 0.5, 0.02) << "factor " << f;
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
  }
  // Each factor's order of strata is its own: no two alike, none the points' own order, and
  // any two paired at random (their strata's rank correlation near 0, standard error 1/64).
  for (std::size_t f = 0; f < kFactors.size(); ++f) {
    std::vector<std::size_t> identity(n);
    for (std::size_t p = 0; p < n; ++p)
      identity[p] = p;
    EXPECT_NE(strata[f], identity);
    for (std::size_t g = f + 1; g < kFactors.size(); ++g) {
      double products = 0.0;
      const double mid = (static_cast<double>(n) - 1.0) / 2.0;
      for (std::size_t p = 0; p < n; ++p)
        products +=
            (static_cast<double>(strata[f][p]) - mid) * (static_cast<double>(strata[g][p]) - mid);
      const double correlation =
          products / (static_cast<double>(n) * (static_cast<double>(n) * n - 1) / 12.0);
      EXPECT_LT(std::fabs(correlation), 0.06) << "factors " << f << " and " << g;
    }
  }
}

TEST(LatinHypercube, PointsFollowFromTheSeedAloneAndTheRangesOnlyPlaceThem) {
  const Design first = LatinHypercube(42, kFactors, 50);
  EXPECT_EQ(LatinHypercube(42, kFactors, 50).points, first.points);
  EXPECT_NE(LatinHypercube(43, kFactors, 50).points, first.points);

  std::vector<DesignFactor> unit(kFactors.size(), DesignFactor{"u", 0.0, 1.0});
  const Design inUnits = LatinHypercube(42, unit, 50);
  for (std::size_t p = 0; p < 50; ++p) {
    for (std::size_t f = 0; f < kFactors.size(); ++f) {
      const double expected =
          kFactors[f].low + inUnits.points.at(p, f) * (kFactors[f].high - kFactors[f].low);
      EXPECT_NEAR(first.points.at(p, f), expected, 1e-12 * (1 + std::fabs(expected)));
    }
  }
}

}  // namespace
