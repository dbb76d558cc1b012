// Saltelli's scheme on the Sobol' sequence: N (k + 2) points, each base row's A_B^(i) A's row
// with factor i from B's; A's and B's columns each filling the N strata of their range once
// (N a power of 2), as the sequence's dimensions do under the seed's digital shift; every
// point strictly inside the ranges; the points from the seed alone.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/designs/saltelli_design.h"

namespace {

using ct::designs::Design;
using ct::designs::DesignFactor;
using ct::designs::DesignKind;
using ct::designs::kSaltelliFirstMixedRow;
using ct::designs::kSaltelliRowOfA;
using ct::designs::kSaltelliRowOfB;
using ct::designs::SaltelliDesign;

const std::vector<DesignFactor> kFactors = {
    {"bias", 0.0, 5.0}, {"hire_women", 0.3, 0.7}, {"turnover", 0.05, 0.25}};

TEST(SaltelliDesign, MixedRowsTakeOneFactorFromB) {
  const std::size_t k = kFactors.size();
  const Design design = SaltelliDesign(3, kFactors, 100);
  EXPECT_EQ(design.kind, DesignKind::Sobol);
  ASSERT_EQ(design.points.points(), 100 * (k + 2));
  EXPECT_EQ(design.groups, 100u);
  EXPECT_EQ(design.PointsPerGroup(), k + 2);
  for (std::size_t j = 0; j < 100; ++j) {
    const std::size_t first = j * (k + 2);
    const auto a = design.points.point(first + kSaltelliRowOfA);
    const auto b = design.points.point(first + kSaltelliRowOfB);
    for (std::size_t i = 0; i < k; ++i) {
      EXPECT_NE(a[i], b[i]) << "base row " << j << " factor " << i;
      const auto mixed = design.points.point(first + kSaltelliFirstMixedRow + i);
      for (std::size_t f = 0; f < k; ++f)
        EXPECT_EQ(mixed[f], f == i ? b[f] : a[f]) << "base row " << j << " A_B^(" << i << ")";
    }
  }
}

TEST(SaltelliDesign, ColumnsOfAAndBFillTheirStrataOnce) {
  const std::size_t k = kFactors.size();
  for (const std::uint64_t seed : {0u, 1u, 977u}) {
    for (const std::size_t n : {std::size_t{1}, std::size_t{64}, std::size_t{1024}}) {
      const Design design = SaltelliDesign(seed, kFactors, n);
      for (const std::size_t matrix : {kSaltelliRowOfA, kSaltelliRowOfB}) {
        for (std::size_t i = 0; i < k; ++i) {
          std::vector<int> held(n, 0);
          for (std::size_t j = 0; j < n; ++j) {
            const double value = design.points.at(j * (k + 2) + matrix, i);
            EXPECT_GT(value, kFactors[i].low);
            EXPECT_LT(value, kFactors[i].high);
            const double place =
                (value - kFactors[i].low) / (kFactors[i].high - kFactors[i].low) * n;
            ++held[std::min(n - 1, static_cast<std::size_t>(place))];
          }
          EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](int h) { return h == 1; }))
              << "seed " << seed << ", " << n << " rows, matrix " << matrix << ", factor " << i;
        }
      }
    }
  }
}

TEST(SaltelliDesign, PointsFollowFromTheSeedAlone) {
  const Design first = SaltelliDesign(8, kFactors, 32);
  EXPECT_EQ(SaltelliDesign(8, kFactors, 32).points, first.points);
  const Design other = SaltelliDesign(9, kFactors, 32);
  for (std::size_t p = 0; p < first.points.points(); ++p)
    EXPECT_NE(other.points.point(p)[0], first.points.point(p)[0]) << "point " << p;
  // Fewer base rows are the first rows of more.
  const Design more = SaltelliDesign(8, kFactors, 64);
  for (std::size_t p = 0; p < first.points.points(); ++p)
    for (std::size_t f = 0; f < kFactors.size(); ++f)
      EXPECT_EQ(more.points.at(p, f), first.points.at(p, f));
}

}  // namespace
