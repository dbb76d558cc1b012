// The settings of a Clarvel job in the model's own terms, and the table of each: the
// organisation's shape, the score bonus of every man in points, the chance of leaving per
// period, and the period limit that bounds a job of the command-line tool.
#pragma once

#include <array>
#include <cstdint>

#include "common/setting_table.h"
#include "organisation/model/organisation.h"

namespace ct::organisation {

// Item i of the window's OrgForm stands for kShapeNames[i]; the tools name the shapes in
// lower case.
inline constexpr std::array<NamedValue<Shape>, 2> kShapeNames{{
    {"pyramid", Shape::Pyramid, "Pyramid"},
    {"rectangle", Shape::Rectangle, "Rectangle"},
}};
inline constexpr Setting<Shape> kShapeSetting{
    .option = "--shape", .field = "shape", .names = kShapeNames, .standard = Shape::Pyramid};

// The men's score bonus of the two standard settings, "1%" and "5%" of the score scale, as
// the window's Discrimination offers them; the tools take any number of points from 0 to
// kMostBias too.
inline constexpr std::array<NamedValue<double>, 2> kBiasNames{{
    {"1%", 2.01},
    {"5%", 4.58},
}};
inline constexpr double kOnePercentBias = kBiasNames[0].value;
inline constexpr double kFivePercentBias = kBiasNames[1].value;

// The largest bias taken. A score's deviate from the polar method is at most sqrt(124 ln 2) =
// 9.27 sd from the mean (the point nearest the centre that 32-bit uniforms can draw), so no
// two scores lie more than 185.4 points apart: from there on every man outranks every woman,
// and a larger bias changes no promotion, only the men's scores. Up to 1000 points a score
// plus the bias, a double, still keeps every digit the draws give it, and every mean score and
// its spread stays a finite number (at 1.7e308 the sums overflowed and reports showed null).
inline constexpr double kMostBias = 1000.0;
inline constexpr Setting<double> kBiasSetting{
    .option = "--bias",
    .field = "bias",
    .names = kBiasNames,
    .standard = kFivePercentBias,
    .numbers = NumberRange{0.0, Bound::Closed, kMostBias, Bound::Closed,
                           "a number of points from 0 to 1000"},
    .unit = "points"};

// The window's chance of leaving per period; the tools call it the turnover.
inline constexpr double kStandardLeaveChance = 0.15;
inline constexpr Setting<double> kLeaveChanceSetting{
    .option = "--turnover",
    .field = "turnover",
    .names = {},
    .standard = kStandardLeaveChance,
    .numbers = NumberRange{0.0, Bound::Open, 1.0, Bound::Open, "a chance p with 0 < p < 1", true}};

// Every job of the tools ends: one that has not replaced the whole first staff after this
// many periods is stopped there and counted as unfinished. Jobs at the standard leave chance
// end within about 50.
inline constexpr WholeSetting<std::int32_t> kMaxPeriodsSetting{"--max-periods", "max_periods", 1,
                                                               100'000'000, 100'000};

struct OrganisationSettings {
  Shape shape = kShapeSetting.standard;
  double bias = kBiasSetting.standard;
  double leaveChance = kLeaveChanceSetting.standard;

  friend bool operator==(const OrganisationSettings&, const OrganisationSettings&) = default;
};

// The settings of a job of the command-line tools and the browser: the model's, and the
// period limit.
struct ClarvelSettings : OrganisationSettings {
  std::int32_t maxPeriods = kMaxPeriodsSetting.standard;

  friend bool operator==(const ClarvelSettings&, const ClarvelSettings&) = default;
};

// Puts the shape's head-counts in force; used at job start and whenever the user picks
// another shape, also during a job.
inline void SelectShape(Organisation& org, Shape shape) {
  org.LevelSize = LevelSizesOf(shape);
}

inline void ReadSettings(Organisation& org, const OrganisationSettings& settings) {
  SelectShape(org, settings.shape);
  org.Bias = settings.bias;
  org.LeaveChance = settings.leaveChance;
}

}  // namespace ct::organisation
