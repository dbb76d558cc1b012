// The settings of a Clarvel job in the model's own terms, and the table of each: the
// organisation's shape (the head-count of each level), the score bonus of every man in
// points, the chance of leaving per period, the period limit that bounds a job of the
// command-line tool, a hire's chance of being a woman, and the mean and sd of the scores.
#pragma once

#include <array>
#include <cstddef>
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

// The shapes' head-counts under their names, and any eight head-counts besides that fill
// the staff table's slots exactly: a level holds at least one, so that its mean score is one.
inline constexpr std::array<NamedValue<LevelTable>, 2> kLevelSizeNames = [] {
  std::array<NamedValue<LevelTable>, 2> named{};
  for (std::size_t i = 0; i < named.size(); ++i)
    named[i] = {kShapeNames[i].name, LevelSizesOf(kShapeNames[i].value), kShapeNames[i].caption};
  return named;
}();
inline constexpr bool FillsTheStaff(const LevelTable& sizes) {
  std::int64_t total = 0;
  for (int level = 1; level <= kLevels; ++level)
    total += sizes[static_cast<std::size_t>(level)];
  return total == kSlots;
}
inline constexpr ListSetting<std::int32_t, kLevels> kShapeSetting{
    .option = "--shape",
    .field = "shape",
    .names = kLevelSizeNames,
    .standard = PyramidSizes,
    .low = 1,
    .high = kSlots,
    .description =
        "8 head-counts from level 1 up, parted by '/', each at least 1 and adding up "
        "to 1424, e.g. 500/350/200/150/100/74/40/10",
    .together = &FillsTheStaff};
static_assert(FillsTheStaff(PyramidSizes) && FillsTheStaff(RectangleSizes));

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

// A hire is a woman with this chance.
inline constexpr Setting<double> kWomanChanceSetting{
    .option = "--hire-women",
    .field = "hire_women",
    .names = {},
    .standard = kWomanChance,
    .numbers =
        NumberRange{0.0, Bound::Closed, 1.0, Bound::Closed, "a chance p with 0 <= p <= 1", true}};

// The mean and sd of the normal distribution every score is drawn from, the first staff's
// and every hire's, before a man's bonus.
inline constexpr Setting<double> kScoreMeanSetting{
    .option = "--score-mean",
    .field = "score_mean",
    .names = {},
    .standard = kScoreMean,
    .numbers = NumberRange{-1e6, Bound::Closed, 1e6, Bound::Closed,
                           "a number from -1000000 to 1000000", true}};
inline constexpr Setting<double> kScoreSdSetting{
    .option = "--score-sd",
    .field = "score_sd",
    .names = {},
    .standard = kScoreSd,
    .numbers = NumberRange{0.0, Bound::Open, 1e6, Bound::Closed, "a number s with 0 < s <= 1000000",
                           true}};

struct OrganisationSettings {
  LevelTable shape = kShapeSetting.standard;
  double bias = kBiasSetting.standard;
  double leaveChance = kLeaveChanceSetting.standard;
  double womanChance = kWomanChanceSetting.standard;
  double scoreMean = kScoreMeanSetting.standard;
  double scoreSd = kScoreSdSetting.standard;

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
  org.LevelSize = settings.shape;
  org.Bias = settings.bias;
  org.LeaveChance = settings.leaveChance;
  org.WomanChance = settings.womanChance;
  org.ScoreMean = settings.scoreMean;
  org.ScoreSd = settings.scoreSd;
}

}  // namespace ct::organisation
