// Drawing a design as a front end asks for one: each kind's points in their number, and every
// faulty request refused with its one line, the samples and levels named as the front end
// names them.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/designs/draw_design.h"

namespace {

using ct::Naming;
using ct::designs::DesignFactor;
using ct::designs::DesignKind;
using ct::designs::DesignRequest;
using ct::designs::DrawDesign;

// Factors x0 .. x(count - 1) on [0, 1].
std::vector<DesignFactor> UnitFactors(int count) {
  std::vector<DesignFactor> factors;
  for (int i = 0; i < count; ++i) {
    // Each name is different, so a request with many of these can fail on their number but not on
    // a setting given twice.
    std::string name = "x";
    name += std::to_string(i);
    factors.push_back({name, 0.0, 1.0});
  }
  return factors;
}

const std::vector<DesignFactor> kThree = {
    {"bias", 0.0, 5.0}, {"hire_women", 0.3, 0.7}, {"turnover", 0.05, 0.25}};

// With k factors and n samples, a Latin hypercube has n points, a Sobol design n * (k + 2) and a
// Morris design n * (k + 1). For the three factors here, 16 Sobol samples give 80 points and 8
// Morris trajectories give 32. Groups count the samples, not the points.
TEST(DrawDesign, GivesEachKindItsPoints) {
  struct Case {
    DesignKind kind;
    int samples;
    std::size_t points;
    std::size_t groups;
  };
  const Case cases[] = {{DesignKind::LatinHypercube, 10, 10, 10},
                        {DesignKind::Sobol, 16, 16 * 5, 16},
                        {DesignKind::Morris, 8, 8 * 4, 8}};
  for (const Case& c : cases) {
    const auto design = DrawDesign(DesignRequest{c.kind, kThree, c.samples, 4, 99});
    ASSERT_TRUE(design.ok()) << design.refusal();
    EXPECT_EQ(design.value().kind, c.kind);
    EXPECT_EQ(design.value().points.points(), c.points);
    EXPECT_EQ(design.value().groups, c.groups);
    EXPECT_EQ(design.value().factors, kThree);
  }
}

TEST(DrawDesign, RefusesWithOneLine) {
  // Comparisons with NaN are false, so a check for low >= high would let it through; the range
  // must be refused unless low < high holds.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One more than the 64 settings allowed.
  const std::vector<DesignFactor> many = UnitFactors(65);
  struct Case {
    DesignRequest request;
    Naming naming;
    std::string line;
  };
  // Naming changes only how samples and levels are called: "--samples" for Options, "samples" for
  // Fields. 300000 samples are within the limit for samples, but 300000 * (3 + 2) = 1500000 points
  // are over the limit for the whole design. Levels fail in two ways: 5 is odd, and 66 is even but
  // above 64. When a setting is given twice, the refusal quotes the later range, 0:2.
  const Case cases[] = {
      {{DesignKind::Sobol, {}, 16, 4, 0},
       Naming::Fields,
       "design: no setting is given a range; allowed: at least one setting as low:high"},
      {{DesignKind::Sobol, many, 16, 4, 0},
       Naming::Fields,
       "design: 65 settings are given ranges; allowed: at most 64"},
      {{DesignKind::LatinHypercube, {{"bias", 5.0, 5.0}}, 16, 4, 0},
       Naming::Fields,
       "bias: '5:5' is not a range; allowed: low:high with low < high"},
      {{DesignKind::LatinHypercube, {{"bias", 2.0, 1.0}}, 16, 4, 0},
       Naming::Fields,
       "bias: '2:1' is not a range; allowed: low:high with low < high"},
      {{DesignKind::LatinHypercube, {{"bias", nan, 1.0}}, 16, 4, 0},
       Naming::Fields,
       "bias: 'nan:1' is not a range; allowed: low:high with low < high"},
      {{DesignKind::Morris, {{"bias", 0, 1}, {"turnover", 0, 1}, {"bias", 0, 2}}, 16, 4, 0},
       Naming::Fields,
       "bias: '0:2' is a second range; allowed: one range for each setting"},
      {{DesignKind::LatinHypercube, kThree, 1, 4, 0},
       Naming::Options,
       "--samples: '1' is not allowed; allowed: a whole number from 2 to 1048576"},
      {{DesignKind::Sobol, kThree, 300000, 4, 0},
       Naming::Fields,
       "samples: '300000' is too many for 3 settings: 1500000 points in all; allowed: at most "
       "1048576 points in all"},
      {{DesignKind::Morris, kThree, 10, 5, 0},
       Naming::Options,
       "--levels: '5' is not allowed; allowed: an even whole number from 2 to 64"},
      {{DesignKind::Morris, kThree, 10, 66, 0},
       Naming::Fields,
       "levels: '66' is not allowed; allowed: an even whole number from 2 to 64"},
      {{DesignKind::File, kThree, 10, 4, 0},
       Naming::Fields,
       "design: a design file's points are read, not drawn"},
  };
  for (const Case& c : cases) {
    const auto design = DrawDesign(c.request, c.naming);
    // Asserted before the refusal is read, as a drawn design has none.
    ASSERT_FALSE(design.ok()) << c.line;
    EXPECT_EQ(design.refusal(), c.line);
  }
}

TEST(DrawDesign, TakesTheLargestDesignsAllowed) {
  const std::vector<DesignFactor> two(kThree.begin(), kThree.begin() + 2);
  // Two factors: 262144 base rows are 4 x 262144 = 1048576 points, all that are allowed.
  const auto sobol = DrawDesign(DesignRequest{DesignKind::Sobol, two, 262144, 4, 1});
  ASSERT_TRUE(sobol.ok()) << sobol.refusal();
  EXPECT_EQ(sobol.value().points.points(), std::size_t{1} << 20);
  // One more base row makes 4 * 262145 = 1048580 points, four over the limit, so the bound is
  // tested from both sides.
  EXPECT_FALSE(DrawDesign(DesignRequest{DesignKind::Sobol, two, 262145, 4, 1}).ok());
}

}  // namespace
