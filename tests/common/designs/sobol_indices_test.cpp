// First-order and total Sobol' indices through the same code the experiments use, on
// functions whose indices are known in closed form, with their bootstrap intervals; a base
// row left out where a point gave no value; none where the statistic does not vary; the same
// numbers for the same seed.
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "common/designs/draw_design.h"
#include "common/designs/sobol_indices.h"
#include "common/random_source.h"

namespace {

using ct::RandomSource;
using ct::designs::Bootstrap;
using ct::designs::Design;
using ct::designs::DesignFactor;
using ct::designs::DesignKind;
using ct::designs::DesignRequest;
using ct::designs::DrawDesign;
using ct::designs::Estimate;
using ct::designs::EstimateSobolIndices;
using ct::designs::PointTable;
using ct::designs::SobolIndices;

using Values = std::vector<std::optional<double>>;
constexpr double kPi = std::numbers::pi;

template <class Function>
Values ValuesAt(const Design& design, Function f) {
  Values values;
  for (std::size_t p = 0; p < design.points.points(); ++p)
    values.push_back(f(design.points.point(p)));
  return values;
}

Design Sobol(std::vector<DesignFactor> factors, int baseRows, std::uint64_t seed) {
  const auto design =
      DrawDesign(DesignRequest{DesignKind::Sobol, std::move(factors), baseRows, 4, seed});
  EXPECT_TRUE(design.ok()) << design.refusal();
  return design.value();
}

// The Ishigami function, f = sin x1 + a sin^2 x2 + b x3^4 sin x1 on [-pi, pi]^3, a = 7,
// b = 0.1. Its variance splits into V1 = (1 + b pi^4 / 5)^2 / 2 (x1 alone), V2 = a^2 / 8 (x2
// alone), V3 = 0 and V13 = b^2 pi^8 (1/18 - 1/50) = 8 b^2 pi^8 / 225 (x1 with x3), of
// V = 1/2 + a^2 / 8 + b pi^4 / 5 + b^2 pi^8 / 18 in all:
//   S1 = 0.3139, S2 = 0.4424, S3 = 0, ST1 = 0.5576, ST2 = 0.4424, ST3 = 0.2437.
struct Ishigami {
  static constexpr double a = 7.0;
  static constexpr double b = 0.1;

  static double f(std::span<const double> x) {
    const double s2 = std::sin(x[1]);
    return std::sin(x[0]) + a * s2 * s2 + b * std::pow(x[2], 4) * std::sin(x[0]);
  }
  static std::vector<DesignFactor> Factors() {
    return {{"x1", -kPi, kPi}, {"x2", -kPi, kPi}, {"x3", -kPi, kPi}};
  }
  static std::vector<double> FirstOrder() {
    const double v = Variance();
    return {V1() / v, a * a / 8.0 / v, 0.0};
  }
  static std::vector<double> Total() {
    const double v = Variance();
    return {(V1() + V13()) / v, a * a / 8.0 / v, V13() / v};
  }
  static double V1() { return 0.5 * std::pow(1.0 + b * std::pow(kPi, 4) / 5.0, 2); }
  static double V13() { return 8.0 * b * b * std::pow(kPi, 8) / 225.0; }
  static double Variance() {
    return 0.5 + a * a / 8.0 + b * std::pow(kPi, 4) / 5.0 + b * b * std::pow(kPi, 8) / 18.0;
  }
};

// Sobol's g-function, f = prod_i (|4 x_i - 2| + a_i) / (1 + a_i) on [0, 1]^k: factor i alone
// explains V_i = 1 / (3 (1 + a_i)^2) of V = prod_i (1 + V_i) - 1, and takes part in
// V_i prod_(j != i) (1 + V_j) of it. With a = 0, 0.5, 3, 9, 99, 99:
//   S  = 0.5868, 0.2608, 0.0367, 0.0059, 0.0001, 0.0001
//   ST = 0.6901, 0.3562, 0.0563, 0.0092, 0.0001, 0.0001
struct GFunction {
  static std::vector<double> Weights() { return {0.0, 0.5, 3.0, 9.0, 99.0, 99.0}; }

  static double f(std::span<const double> x) {
    const std::vector<double> a = Weights();
    double product = 1.0;
    for (std::size_t i = 0; i < a.size(); ++i)
      product *= (std::fabs(4.0 * x[i] - 2.0) + a[i]) / (1.0 + a[i]);
    return product;
  }
  static std::vector<DesignFactor> Factors() {
    std::vector<DesignFactor> factors;
    for (std::size_t i = 0; i < Weights().size(); ++i)
      factors.push_back({std::string("x").append(std::to_string(i + 1)), 0.0, 1.0});
    return factors;
  }
  static std::vector<double> Partial() {
    std::vector<double> v;
    for (const double a : Weights())
      v.push_back(1.0 / (3.0 * (1.0 + a) * (1.0 + a)));
    return v;
  }
  static double Product() {
    double product = 1.0;
    for (const double v : Partial())
      product *= 1.0 + v;
    return product;
  }
  static std::vector<double> FirstOrder() {
    std::vector<double> s;
    for (const double v : Partial())
      s.push_back(v / (Product() - 1.0));
    return s;
  }
  static std::vector<double> Total() {
    std::vector<double> s;
    for (const double v : Partial())
      s.push_back(v * Product() / (1.0 + v) / (Product() - 1.0));
    return s;
  }
};

bool Covers(const Estimate& estimate, double value) {
  return estimate.interval && estimate.interval->low <= value && value <= estimate.interval->high;
}

TEST(SobolIndices, ClosedFormsAreThoseStated) {
  const std::vector<double> s = Ishigami::FirstOrder();
  const std::vector<double> st = Ishigami::Total();
  EXPECT_NEAR(s[0], 0.3139, 5e-5);
  EXPECT_NEAR(s[1], 0.4424, 5e-5);
  EXPECT_NEAR(st[0], 0.5576, 5e-5);
  EXPECT_NEAR(st[2], 0.2437, 5e-5);
  const std::vector<double> gs = GFunction::FirstOrder();
  const std::vector<double> gst = GFunction::Total();
  EXPECT_NEAR(gs[0], 0.5868, 5e-5);
  EXPECT_NEAR(gs[1], 0.2608, 5e-5);
  EXPECT_NEAR(gst[0], 0.6901, 5e-5);
  EXPECT_NEAR(gst[3], 0.0092, 5e-5);
}

struct AnalyticCase {
  const char* name;
  std::vector<DesignFactor> factors;
  double (*f)(std::span<const double>);
  std::vector<double> firstOrder;
  std::vector<double> total;
};

TEST(SobolIndices, MeetTheClosedFormsWithinTheirIntervals) {
  const AnalyticCase cases[] = {
      {"Ishigami", Ishigami::Factors(), Ishigami::f, Ishigami::FirstOrder(), Ishigami::Total()},
      {"g-function", GFunction::Factors(), GFunction::f, GFunction::FirstOrder(),
       GFunction::Total()},
  };
  for (const AnalyticCase& c : cases) {
    const Design design = Sobol(c.factors, 4096, 2024);
    const SobolIndices indices = EstimateSobolIndices(design, ValuesAt(design, c.f), {7, 1000});
    ASSERT_EQ(indices.factors.size(), c.factors.size());
    EXPECT_EQ(indices.baseRows, 4096u);
    for (std::size_t i = 0; i < c.factors.size(); ++i) {
      const auto& index = indices.factors[i];
      ASSERT_TRUE(index.firstOrder.value && index.total.value) << c.name;
      EXPECT_NEAR(*index.firstOrder.value, c.firstOrder[i], 0.01) << c.name << " S" << i + 1;
      EXPECT_NEAR(*index.total.value, c.total[i], 0.01) << c.name << " ST" << i + 1;
      EXPECT_TRUE(Covers(index.firstOrder, c.firstOrder[i])) << c.name << " S" << i + 1;
      EXPECT_TRUE(Covers(index.total, c.total[i])) << c.name << " ST" << i + 1;
      EXPECT_TRUE(Covers(index.firstOrder, *index.firstOrder.value)) << c.name;
      EXPECT_LT(index.firstOrder.interval->high - index.firstOrder.interval->low, 0.1) << c.name;
      EXPECT_LT(index.total.interval->high - index.total.interval->low, 0.1) << c.name;
    }
  }
}

// On points drawn independently at random (plain Monte Carlo, where resampling the base rows
// is the bootstrap's own assumption), the intervals hold the true indices about 95 % of the
// time: intervals too narrow or too wide, or resamples that break a base row apart, would not.
TEST(SobolIndices, IntervalsHoldTheTrueIndicesAboutNineteenTimesInTwenty) {
  const std::size_t k = 3;
  const std::size_t n = 512;
  const std::vector<double> s = Ishigami::FirstOrder();
  const std::vector<double> st = Ishigami::Total();
  int held = 0;
  int intervals = 0;
  for (std::uint64_t replicate = 0; replicate < 40; ++replicate) {
    Design design;
    design.kind = DesignKind::Sobol;
    design.factors = Ishigami::Factors();
    design.groups = n;
    design.points = PointTable(n * (k + 2), k);
    RandomSource random(replicate);
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<double> a(k);
      std::vector<double> b(k);
      for (double& x : a)
        x = -kPi + 2 * kPi * random.uniform();
      for (double& x : b)
        x = -kPi + 2 * kPi * random.uniform();
      for (std::size_t row = 0; row < k + 2; ++row)
        for (std::size_t i = 0; i < k; ++i)
          design.points.at(j * (k + 2) + row, i) = row == 1 || row == i + 2 ? b[i] : a[i];
    }
    const SobolIndices indices =
        EstimateSobolIndices(design, ValuesAt(design, Ishigami::f), {replicate, 1000});
    for (std::size_t i = 0; i < k; ++i) {
      held += Covers(indices.factors[i].firstOrder, s[i]);
      held += Covers(indices.factors[i].total, st[i]);
      intervals += 2;
    }
  }
  const double share = static_cast<double>(held) / intervals;
  std::printf("%d of %d intervals hold the true index\n", held, intervals);
  EXPECT_GE(share, 0.88);
  EXPECT_LE(share, 0.99);
}

// Two base rows of one factor, by hand: A, B, A_B = (1, 3, 2) and (5, 2, 3). The mean of A and
// B is 2.75, V = 8.75 / 3; S = ((3 - 2.75)(2 - 1) + (2 - 2.75)(3 - 5)) / 2 / V = 0.3 and
// ST = ((1 - 2)^2 + (5 - 3)^2) / 4 / V = 3/7.
TEST(SobolIndices, TwoBaseRowsByHand) {
  Design design;
  design.kind = DesignKind::Sobol;
  design.factors = {{"x", 0.0, 1.0}};
  design.groups = 2;
  design.points = PointTable(6, 1);
  const Values values = {1.0, 3.0, 2.0, 5.0, 2.0, 3.0};
  const SobolIndices indices = EstimateSobolIndices(design, values, {1, 200});
  ASSERT_EQ(indices.factors.size(), 1u);
  EXPECT_DOUBLE_EQ(*indices.variance, 8.75 / 3.0);
  EXPECT_DOUBLE_EQ(*indices.factors[0].firstOrder.value, 0.3);
  EXPECT_DOUBLE_EQ(*indices.factors[0].total.value, 3.0 / 7.0);
  EXPECT_TRUE(indices.factors[0].firstOrder.interval.has_value());
}

TEST(SobolIndices, LeaveOutBaseRowsWithAPointWithoutValue) {
  const std::size_t k = 3;
  const Design design = Sobol(Ishigami::Factors(), 64, 3);
  Values values = ValuesAt(design, Ishigami::f);
  values[5 * (k + 2) + 3] = std::nullopt;  // base row 5's A_B^(2)
  values[9 * (k + 2)] = std::nullopt;      // base row 9's A
  const SobolIndices indices = EstimateSobolIndices(design, values, {11, 300});
  EXPECT_EQ(indices.baseRows, 62u);

  // The same as the design without those base rows.
  Design fewer = design;
  fewer.groups = 62;
  fewer.points = PointTable(62 * (k + 2), k);
  Values kept;
  std::size_t to = 0;
  for (std::size_t j = 0; j < 64; ++j) {
    if (j == 5 || j == 9) continue;
    for (std::size_t row = 0; row < k + 2; ++row) {
      for (std::size_t i = 0; i < k; ++i)
        fewer.points.at(to, i) = design.points.at(j * (k + 2) + row, i);
      kept.push_back(values[j * (k + 2) + row]);
      ++to;
    }
  }
  EXPECT_EQ(EstimateSobolIndices(fewer, kept, {11, 300}), indices);
}

TEST(SobolIndices, NoneWhereTheStatisticDoesNotVaryOrTooFewRowsAreComplete) {
  const Design design = Sobol(Ishigami::Factors(), 8, 3);
  const SobolIndices constant = EstimateSobolIndices(
      design, ValuesAt(design, [](std::span<const double>) { return 2.5; }), {1, 100});
  EXPECT_EQ(constant.variance, 0.0);
  for (const auto& index : constant.factors) {
    EXPECT_FALSE(index.firstOrder.value || index.firstOrder.interval);
    EXPECT_FALSE(index.total.value || index.total.interval);
  }
  Values one(design.points.points(), std::nullopt);
  for (std::size_t p = 0; p < 5; ++p)
    one[p] = static_cast<double>(p);
  const SobolIndices single = EstimateSobolIndices(design, one, {1, 100});
  EXPECT_EQ(single.baseRows, 1u);
  EXPECT_FALSE(single.variance.has_value());
  EXPECT_FALSE(single.factors[0].firstOrder.value.has_value());
}

TEST(SobolIndices, SameSeedSameNumbers) {
  const Design design = Sobol(Ishigami::Factors(), 256, 5);
  const Values values = ValuesAt(design, Ishigami::f);
  const SobolIndices first = EstimateSobolIndices(design, values, {21, 500});
  EXPECT_EQ(EstimateSobolIndices(design, values, {21, 500}), first);
  const SobolIndices other = EstimateSobolIndices(design, values, {22, 500});
  EXPECT_EQ(other.factors[0].firstOrder.value, first.factors[0].firstOrder.value);
  EXPECT_NE(other.factors[0].firstOrder.interval, first.factors[0].firstOrder.interval);
}

TEST(SobolIndices, RefuseAnotherDesignOrAnotherCountOfValues) {
  const Design design = Sobol(Ishigami::Factors(), 8, 3);
  EXPECT_THROW(EstimateSobolIndices(design, Values(design.points.points() - 1, 1.0), {}),
               std::invalid_argument);
  Design lhs = design;
  lhs.kind = DesignKind::LatinHypercube;
  EXPECT_THROW(EstimateSobolIndices(lhs, Values(design.points.points(), 1.0), {}),
               std::invalid_argument);
}

}  // namespace
