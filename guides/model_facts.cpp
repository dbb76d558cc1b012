#include "guides/model_facts.h"

#include <cmath>
#include <string>
#include <string_view>

#include "common/job_set_settings.h"
#include "common/ui/window_layout.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"
#include "organisation/ui/clarvel_layout.h"
#include "organisation/ui/clarvel_run_control.h"
#include "perception/model/encoding.h"
#include "perception/model/job_state.h"
#include "perception/model/population_distributions.h"
#include "perception/model/recall.h"
#include "perception/model/settings.h"
#include "perception/ui/perception_charts.h"
#include "perception/ui/perception_layout.h"

namespace ct::guides {

namespace {

using nlohmann::ordered_json;

std::string Text(std::string_view text) {
  return std::string(text);
}

ordered_json ByLevel(const organisation::LevelTable& sizes) {
  ordered_json levels = ordered_json::object();
  for (int level = 1; level <= organisation::kLevels; ++level)
    levels[std::to_string(level)] = sizes[static_cast<std::size_t>(level)];
  return levels;
}

// Every control by its name: its kind's caption, a radio group's items, a scroll bar's range.
ordered_json Window(const WindowLayout& layout) {
  ordered_json controls = ordered_json::object();
  for (const ControlLayout& control : layout.controls) {
    ordered_json entry = ordered_json::object();
    if (!control.caption.empty()) entry["caption"] = Text(control.caption);
    if (!control.items.empty()) {
      ordered_json items = ordered_json::array();
      for (const std::string_view item : control.items)
        items.push_back(Text(item));
      entry["items"] = items;
      entry["selected"] = Text(control.items[static_cast<std::size_t>(control.selected)]);
    }
    if (control.kind == ControlKind::ScrollBar) {
      entry["minimum"] = control.scroll.minimum;
      entry["maximum"] = control.scroll.maximum;
      entry["position"] = control.scroll.position;
    }
    controls[Text(control.name)] = entry;
  }
  return {{"title", Text(layout.title)}, {"controls", controls}};
}

template <class Setting>
ordered_json Option(const Setting& setting) {
  return {{"option", Text(setting.option)}, {"field", Text(setting.field)}};
}

// What a bonus of `points` for every man means on the scores' scale: the share of the scores'
// variance that sex then explains (men and women half each: the sex term's variance is
// points^2 p (1 - p) beside the scores' own sd^2), the bonus in standard deviations, and the
// mean score of a new hire.
ordered_json BiasMeaning(double points) {
  using namespace ct::organisation;
  const double bySex = points * points * kWomanChance * (1.0 - kWomanChance);
  return {{"variance_percent", 100.0 * bySex / (kScoreSd * kScoreSd + bySex)},
          {"sd_units", points / kScoreSd},
          {"hire_mean_score", kScoreMean + (1.0 - kWomanChance) * points}};
}

// What one period moves on average at the window's chance of leaving: the people who leave the
// levels above the bottom (each vacancy there is passed down by promotion until the bottom
// level fills it) and the people the bottom level keeps after leaving.
ordered_json PeriodFlows(const ct::organisation::LevelTable& sizes) {
  using namespace ct::organisation;
  const double bottom = sizes[1];
  return {{"leave_above_bottom", kStandardLeaveChance * (kSlots - bottom)},
          {"stay_on_bottom", (1.0 - kStandardLeaveChance) * bottom}};
}

ordered_json Clarvel() {
  using namespace ct::organisation;
  ordered_json shapes = ordered_json::object();
  for (const NamedValue<Shape>& shape : kShapeNames) {
    const LevelTable& sizes = LevelSizesOf(shape.value);
    shapes[Text(shape.name)] = {{"caption", Text(shape.Caption())},
                                {"sizes", ByLevel(sizes)},
                                {"top", sizes[kLevels]},
                                {"bottom", sizes[1]},
                                {"each_period", PeriodFlows(sizes)}};
  }
  ordered_json biases = ordered_json::object();
  for (const NamedValue<double>& bias : kBiasNames) {
    ordered_json entry = {{"points", bias.value}, {"caption", Text(bias.Caption())}};
    entry.update(BiasMeaning(bias.value));
    biases[Text(bias.name)] = entry;
  }
  biases["standard"] = kBiasSetting.NameOf(kBiasSetting.standard);
  return {
      {"levels", kLevels},
      {"slots", kSlots},
      {"score", {{"mean", kScoreMean}, {"sd", kScoreSd}}},
      {"woman_chance", kWomanChance},
      {"shapes", shapes},
      {"shape_standard", kShapeSetting.NameOf(kShapeSetting.standard)},
      {"bias", biases},
      {"leave_chance", kStandardLeaveChance},
      {"max_periods",
       {{"standard", kMaxPeriodsSetting.standard},
        {"low", kMaxPeriodsSetting.low},
        {"high", kMaxPeriodsSetting.high}}},
      {"tick_ms", kPeriodTickMilliseconds},
      {"window", Window(ClarvelLayout())},
      {"settings",
       {{"shape", Option(kShapeSetting)},
        {"bias", Option(kBiasSetting)},
        {"turnover", Option(kLeaveChanceSetting)},
        {"max_periods", Option(kMaxPeriodsSetting)}}},
  };
}

// A population distribution's shares and what the model's own measures make of it, as if
// the observer had perceived it exactly: its mean M, differentiation Pd and variance Var.
ordered_json Distribution(perception::PopulationDistribution distribution) {
  using namespace ct::perception;
  JobState state;
  state.PeriodNo = 1;
  state.Perceived[kIngroup] = SharesOf(distribution);
  ComputeMeasures(state);
  ordered_json shares = ordered_json::object();
  for (int category = 1; category <= kCategories; ++category)
    shares[std::to_string(category)] = SharesOf(distribution)[static_cast<std::size_t>(category)];
  return {{"shares", shares},
          {"M", state.MeasureM[kIngroup][1]},
          {"Pd", state.MeasurePd[kIngroup][1]},
          {"Var", state.MeasureVar[kIngroup][1]}};
}

// The chance that a member of the standard population is noticed, kept and recalled in the
// period it is met: in a run's first period the memory holds only that period's members, so
// a group of n members has nothing recalled with the chance (1 - this)^n.
double FirstPeriodRecallChance() {
  using namespace ct::perception;
  const CategoryDistribution& shares = SharesOf(kDistributionSetting.standard);
  double chance = 0.0;
  for (int category = 1; category <= kCategories; ++category) {
    const auto k = static_cast<std::size_t>(category);
    chance += shares[k] * kNoticeProbability[k] * (1.0 - kLossProbability) * kRecallProbability[k];
  }
  return chance;
}

ordered_json Perception() {
  using namespace ct::perception;
  const double recalled = FirstPeriodRecallChance();
  ordered_json rates = ordered_json::object();
  for (const NamedValue<double>& rate : kOutgroupRateNames) {
    JobState state;
    ReadSettings(state, {rate.value, kDistributionSetting.standard});
    rates[Text(rate.name)] = {
        {"share", rate.value},
        {"outgroup", state.OutgroupSize},
        {"ingroup", kMembersPerPeriod - state.OutgroupSize},
        {"outgroup_none_recalled_first_period", std::pow(1.0 - recalled, state.OutgroupSize)}};
  }
  ordered_json distributions = ordered_json::object();
  for (const NamedValue<PopulationDistribution>& distribution : kDistributionNames)
    distributions[Text(distribution.name)] = Distribution(distribution.value);
  return {
      {"members", kMembersPerPeriod},
      {"periods", kPeriodsPerRun},
      {"categories", kCategories},
      {"memory", kMemoryCapacity},
      {"notice", {{"extreme", kNoticeExtremeProbability}, {"middle", kNoticeMiddleProbability}}},
      {"loss", kLossProbability},
      {"recall", {{"extreme", kRecallExtremeProbability}, {"middle", kRecallMiddleProbability}}},
      {"rates", rates},
      {"rate_standard", kOutgroupRateSetting.NameOf(kOutgroupRateSetting.standard)},
      {"distributions", distributions},
      {"dist_standard", kDistributionSetting.NameOf(kDistributionSetting.standard)},
      {"runs", {{"standard", kRunsSetting.standard}, {"high", kRunsSetting.high}}},
      {"windows", {{"tamsel2", Window(Tamsel2Layout())}, {"tamsel1", Window(Tamsel1Layout())}}},
      {"chart", {{"tallest_share", kTallestShownShare}}},
      {"settings",
       {{"rate", Option(kOutgroupRateSetting)},
        {"dist", Option(kDistributionSetting)},
        {"runs", Option(kRunsSetting)}}},
  };
}

}  // namespace

nlohmann::ordered_json ModelFacts() {
  return {{"clarvel", Clarvel()},
          {"perception", Perception()},
          {"job_set", {{"seed", Option(kSeedSetting)}, {"jobs", Option(kJobsSetting)}}}};
}

}  // namespace ct::guides
