/*
 * Turns a request of text fields into a plan: the combinations of one model's settings, the text
 * of each list and a command line. ExperimentPlan picks the model; ClarvelPlan or Tamsel2Plan
 * reads the model's settings through ReadWhole and ReadList, then the run's own through ReadRun,
 * and only then builds the combinations. A value not allowed throws Refused from whichever reader
 * meets it, and ExperimentPlan turns that into the error reply, so the order of the reads decides
 * which refusal the user sees.
 */
#include "web/experiment_plan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/job_set_settings.h"
#include "common/number_text.h"
#include "organisation/batch/clarvel_job_set.h"
#include "organisation/model/job_length.h"
#include "perception/batch/tamsel_job_set.h"

namespace ct::web {

namespace {

using nlohmann::json;

// A refusal ends the reading; its line is the reply.
struct Refused {
  std::string line;
};

// The request's text for a field, or `otherwise` where it has none.
std::string FieldText(const json& request, std::string_view field, std::string otherwise) {
  // A field that is not a string counts as absent: "jobs": 5 as a number gives `otherwise`, while
  // "5" as text is read. An empty string is still a text and is returned as it is, not replaced.
  const auto found = request.find(field);
  if (found == request.end() || !found->is_string()) return otherwise;
  return found->get<std::string>();
}

// The request's text for a setting, or its standard value as the user would give it.
template <class Setting>
std::string TextOf(const json& request, const Setting& setting) {
  return FieldText(request, setting.field, setting.StandardText());
}

// Lets go of spaces and tabs only, and gives an empty view for a text of nothing else. The result
// points into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "a, b,c" -> {"a", "b", "c"}: spaces around an item are let go, an empty item makes no list.
std::optional<std::vector<std::string>> Items(std::string_view text) {
  std::vector<std::string> items;
  while (true) {
    // Without a comma, substr takes the whole rest, so the last item needs no case of its own. For
    // "a," the first pass keeps "a" and leaves an empty rest, whose empty item then refuses the
    // list; an empty text is refused the same way on the first pass.
    const auto comma = text.find(',');
    const std::string_view item = Trimmed(text.substr(0, comma));
    if (item.empty()) return std::nullopt;
    items.emplace_back(item);
    if (comma == std::string_view::npos) return items;
    text.remove_prefix(comma + 1);
  }
}

std::string ListAllowed(const std::string& allowed) {
  return allowed + ", or a comma-separated list of them";
}

// A setting's list as the tools read their option's, with each item as given, refused in
// the tools' words under the setting's field name.
template <class Value>
struct ListOf {
  // The two run in parallel: values[i] was read from items[i]. ClarvelPlan relies on this to
  // refuse a turnover in the words it was given.
  std::vector<Value> values;
  std::vector<std::string> items;
};

// A list that is returned holds at least one value, since Items refuses an empty one. Order and
// repeats are kept, so a value given twice makes its combinations twice. The first item not
// allowed ends the reading.
template <class Value>
ListOf<Value> ReadList(const json& request, const Setting<Value>& setting) {
  const std::string text = TextOf(request, setting);
  const std::optional<std::vector<std::string>> items = Items(text);
  if (!items)
    throw Refused{setting_text::Refusal(setting.field, text, "is not a list",
                                        ListAllowed(setting.Allowed()))};
  ListOf<Value> list{{}, *items};
  for (const std::string& item : *items) {
    const std::optional<Value> value = setting.Read(item);
    if (!value) throw Refused{ListAllowed(setting.Refusal(setting.field, item))};
    list.values.push_back(*value);
  }
  return list;
}

template <class Whole>
Whole ReadWhole(const json& request, const WholeSetting<Whole>& setting) {
  // Trimmed's view points into the temporary string TextOf returns, so it is copied within the
  // same statement; kept as a view, it would dangle on the next line.
  const std::string text(Trimmed(TextOf(request, setting)));
  const std::optional<Whole> value = setting.Read(text);
  if (!value) throw Refused{setting.Refusal(setting.field, text)};
  return *value;
}

// A value as its jobs are given it and as the command line shows it: its name, or the
// shortest text of the number, which reads back as the same number.
template <class Value>
std::string ValueText(const Setting<Value>& setting, const Value& value) {
  // NameOf's text is used only if Find knows it as a name in the table. Any other value goes on to
  // the number's own text, or to "?" where the type is not floating point.
  if (setting.Find(setting.NameOf(value)) != nullptr) return setting.NameOf(value);
  if constexpr (std::is_floating_point_v<Value>) {
    return ShortestText(value);
  } else {
    return "?";
  }
}

// Writes the list from the values read, not from the text typed, so spaces around items vanish and
// an unnamed 7.250 comes out as 7.25.
template <class Value>
std::string ListText(const Setting<Value>& setting, const std::vector<Value>& values) {
  std::string text;
  for (const Value& value : values) {
    if (!text.empty()) text += ',';
    text += ValueText(setting, value);
  }
  return text;
}

// The run's own settings, read after the model's as the tools read them.
struct RunSettings {
  int jobs = 0;
  // Empty when the request gives no seed, which is different from a seed of 0.
  std::optional<std::uint64_t> seed;
};

RunSettings ReadRun(const json& request, const WholeSetting<int>& jobsSetting,
                    std::size_t combinations, bool compare) {
  RunSettings run;
  // The jobs and then the total are checked before the seed is read, so too large a batch is
  // refused ahead of a bad seed.
  run.jobs = ReadWhole(request, jobsSetting);
  // The first factor is widened to 64 bits so that the product is not worked out in int. For 30
  // combinations of 1000 jobs the total is 30000 and passes; with the comparison it is 60000 and
  // is refused. A total of exactly kMostExperimentJobs passes.
  const std::uint64_t total =
      static_cast<std::uint64_t>(run.jobs) * combinations * (compare ? 2u : 1u);
  if (total > static_cast<std::uint64_t>(kMostExperimentJobs))
    throw Refused{setting_text::Refusal(
        jobsSetting.field, std::to_string(run.jobs),
        "is too many for one page: " + std::to_string(total) + " jobs in all",
        "at most " + std::to_string(kMostExperimentJobs) +
            " jobs in all (combinations x jobs, twice with the comparison); more with the "
            "command-line tools, sharded over several machines")};
  // Without a seed the plan shows the settings alone: the page gives one before it runs.
  if (!FieldText(request, kSeedSetting.field, "").empty())
    run.seed = ReadWhole(request, kSeedSetting);
  return run;
}

// The option brings its own leading space, so the command lines append it without a test: seed 7
// adds a space, the option, a space and 7, and no seed adds nothing.
std::string SeedOption(const RunSettings& run) {
  if (!run.seed) return "";
  std::string option(" ");
  option.append(kSeedSetting.option).append(" ").append(std::to_string(*run.seed));
  return option;
}

// The seed goes out as decimal text because a JavaScript number cannot hold every 64-bit value
// exactly; null says that none was given. The list of pairs, each starting with a string, becomes
// a JSON object.
json PlanFrame(std::string_view model, std::string_view program, const RunSettings& run,
               bool compare, const std::string& command) {
  return {{"model", model},
          {"program", program},
          {"seed", run.seed ? json(std::to_string(*run.seed)) : json(nullptr)},
          {"jobs", run.jobs},
          {"compare", compare},
          {"command", command}};
}

json ClarvelPlan(const json& request, bool compare) {
  using namespace ct::organisation;
  using ct::organisation::ClarvelJobSet;
  // Last option first, as clarvel-cli reads them.
  const std::int32_t maxPeriods = ReadWhole(request, kMaxPeriodsSetting);
  const ListOf<double> leaveChances = ReadList(request, kLeaveChanceSetting);
  // This check needs maxPeriods, so the period limit has to be read first. It also stands before
  // the bias and shape lists are read, so a turnover too low for the limit is reported ahead of a
  // bad bias or shape.
  for (std::size_t i = 0; i < leaveChances.values.size(); ++i) {
    if (auto refusal =
            TooLowLeaveChance(leaveChances.values[i], leaveChances.items[i],
                              kLeaveChanceSetting.field, maxPeriods, kMaxPeriodsSetting.field))
      throw Refused{*refusal};
  }
  const ListOf<double> biases = ReadList(request, kBiasSetting);
  const ListOf<Shape> shapes = ReadList(request, kShapeSetting);
  const std::size_t count =
      shapes.values.size() * biases.values.size() * leaveChances.values.size();
  const RunSettings run = ReadRun(request, ClarvelJobSet::kJobs, count, compare);

  const json texts = {
      {kShapeSetting.field, ListText(kShapeSetting, shapes.values)},
      {kBiasSetting.field, ListText(kBiasSetting, biases.values)},
      {kLeaveChanceSetting.field, ListText(kLeaveChanceSetting, leaveChances.values)},
      {kMaxPeriodsSetting.field, std::to_string(maxPeriods)}};
  json combinations = json::array();
  // Keep this nesting: a job's seed depends on its combination's number, so another order would
  // give the same settings other random draws. With 2 shapes, 2 biases and 3 turnovers,
  // combination 7 is the second shape, first bias and second turnover, as 1 * 6 + 0 * 3 + 1 = 7,
  // all counted from 0.
  for (const Shape shape : shapes.values) {
    for (const double bias : biases.values) {
      for (const double leaveChance : leaveChances.values) {
        const ClarvelSettings settings{{shape, bias, leaveChance}, maxPeriods};
        // Levels are counted from 1, so index 0 is left out of level_sizes and the list begins
        // with level 1.
        const auto& sizes = LevelSizesOf(shape);
        combinations.push_back(
            {{"label", CombinationLabel(settings)},
             {"settings", ClarvelJobSet::SettingsToJson(settings)},
             {"inputs",
              {{kShapeSetting.field, kShapeSetting.NameOf(shape)},
               {kBiasSetting.field, ValueText(kBiasSetting, bias)},
               {kLeaveChanceSetting.field, ValueText(kLeaveChanceSetting, leaveChance)},
               {kMaxPeriodsSetting.field, std::to_string(maxPeriods)}}},
             {"level_sizes", std::vector<std::int32_t>(sizes.begin() + 1, sizes.end())}});
      }
    }
  }
  // Built from the rewritten lists in `texts`, which ListText joins by commas without spaces, so
  // the command shows the values as they were read.
  const std::string command =
      std::string(ClarvelJobSet::kProgram) + " " + std::string(kShapeSetting.option) + " " +
      texts[kShapeSetting.field].get<std::string>() + " " + std::string(kBiasSetting.option) + " " +
      texts[kBiasSetting.field].get<std::string>() + " " + std::string(kLeaveChanceSetting.option) +
      " " + texts[kLeaveChanceSetting.field].get<std::string>() + " " +
      std::string(kMaxPeriodsSetting.option) + " " + std::to_string(maxPeriods) + " " +
      std::string(kJobsSetting.option) + " " + std::to_string(run.jobs) + SeedOption(run);
  json plan = PlanFrame("clarvel", ClarvelJobSet::kProgram, run, compare, command);
  plan["texts"] = texts;
  plan["combinations"] = std::move(combinations);
  return plan;
}

json Tamsel2Plan(const json& request, bool compare) {
  using namespace ct::perception;
  using ct::perception::batch::TamselJobSet;
  // Last option first, as tamsel-cli reads them.
  const std::int32_t runs = ReadWhole(request, kRunsSetting);
  const ListOf<PopulationDistribution> distributions = ReadList(request, kDistributionSetting);
  const ListOf<double> rates = ReadList(request, kOutgroupRateSetting);
  // The comparison of groups runs no more jobs.
  const RunSettings run = ReadRun(request, TamselJobSet::kJobs,
                                  rates.values.size() * distributions.values.size(), false);

  const json texts = {
      {kOutgroupRateSetting.field, ListText(kOutgroupRateSetting, rates.values)},
      {kDistributionSetting.field, ListText(kDistributionSetting, distributions.values)},
      {kRunsSetting.field, std::to_string(runs)}};
  json combinations = json::array();
  // The distribution varies fastest: with two of each, the first rate takes both distributions as
  // combinations 0 and 1, and the second rate takes them as 2 and 3. Job seeds depend on this
  // numbering too.
  for (const double rate : rates.values) {
    for (const PopulationDistribution distribution : distributions.values) {
      const TamselSettings settings{{rate, distribution}, runs};
      combinations.push_back(
          {{"label", CombinationLabel(settings)},
           {"settings", TamselJobSet::SettingsToJson(settings)},
           {"inputs",
            {{kOutgroupRateSetting.field, kOutgroupRateSetting.NameOf(rate)},
             {kDistributionSetting.field, kDistributionSetting.NameOf(distribution)},
             {kRunsSetting.field, std::to_string(runs)}}}});
    }
  }
  const std::string command =
      std::string(TamselJobSet::kProgram) + " " + std::string(kOutgroupRateSetting.option) + " " +
      texts[kOutgroupRateSetting.field].get<std::string>() + " " +
      std::string(kDistributionSetting.option) + " " +
      texts[kDistributionSetting.field].get<std::string>() + " " +
      std::string(kRunsSetting.option) + " " + std::to_string(runs) + " " +
      std::string(kJobsSetting.option) + " " + std::to_string(run.jobs) + SeedOption(run);
  // `compare` is passed on as asked, although it added nothing to the total checked by ReadRun.
  json plan = PlanFrame("tamsel2", TamselJobSet::kProgram, run, compare, command);
  plan["texts"] = texts;
  plan["combinations"] = std::move(combinations);
  return plan;
}

}  // namespace

std::string CombinationLabel(const ct::organisation::ClarvelSettings& settings) {
  using namespace ct::organisation;
  // A bias whose text is a name in the table stands alone, while a plain number gets the unit
  // after it, which is why the text is looked up once more below.
  const std::string bias = ValueText(kBiasSetting, settings.bias);
  return kShapeSetting.NameOf(settings.shape) + ", " +
         (kBiasSetting.Find(bias) != nullptr ? bias : bias + " " + std::string(kBiasSetting.unit)) +
         ", " + std::string(kLeaveChanceSetting.field) + " " +
         ValueText(kLeaveChanceSetting, settings.leaveChance);
}

std::string CombinationLabel(const ct::perception::TamselSettings& settings) {
  using namespace ct::perception;
  return std::string(kOutgroupRateSetting.field) + " " +
         kOutgroupRateSetting.NameOf(settings.outgroupRate) + ", " +
         kDistributionSetting.NameOf(settings.distribution);
}

json ExperimentPlan(const json& request) {
  // Checked before any field is looked up, so the readers can count on an object.
  if (!request.is_object()) return {{"error", "the request is not an object of fields"}};
  const std::string model = FieldText(request, "model", "clarvel");
  // Only the text "1" turns the comparison on; the number 1 or the value true is no string, so
  // FieldText gives the empty text and the comparison stays off.
  const bool compare = FieldText(request, "compare", "") == "1";
  try {
    if (model == "clarvel") return ClarvelPlan(request, compare);
    if (model == "tamsel2") return Tamsel2Plan(request, compare);
    return {
        {"error", setting_text::Refusal("model", model, "is not allowed", "clarvel or tamsel2")}};
  } catch (const Refused& refused) {
    // Only Refused is caught here; any other exception, such as one from the JSON library, goes on
    // to the caller.
    return {{"error", refused.line}};
  }
}

}  // namespace ct::web
