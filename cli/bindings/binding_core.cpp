/*
 * Runs a tool inside the calling process for keyword arguments and returns its report text or a
 * long table of job values. A call finds the model's type by its name, turns the arguments into
 * command line tokens, lets the tool's own parser read them, and runs the job set under a
 * BindingWatch that carries the caller's interrupt to the workers. WithOptions is where the tool's
 * exceptions become BadArgument or RunInterrupted; for a table, TableOf then flattens each job's
 * JSON record into rows.
 */
#include "cli/bindings/binding_core.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <utility>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cli/common/tool.h"
#include "common/job_set_settings.h"
#include "common/number_text.h"
#include "registry/models.h"

namespace ct::bindings {

namespace {

using ct::registry::Models;
using nlohmann::json;

// The binding's watch: a stop its interrupt check asks for, seen by every worker between two
// periods.
class BindingWatch final : public ct::experiment::RunWatch {
 public:
  explicit BindingWatch(const InterruptCheck& check) : check_(check) {}

  bool StopRequested() const override { return stop_.load(std::memory_order_relaxed); }
  void Poll() override {
    // An empty check is skipped, and after its first true it is not called again. Relaxed order is
    // enough because the flag carries no other data between threads.
    if (!StopRequested() && check_ && check_()) stop_.store(true, std::memory_order_relaxed);
  }

 private:
  // Held by reference, so the caller's check must outlive the watch.
  const InterruptCheck& check_;
  std::atomic<bool> stop_{false};
};

// A keyword as its option: "max_periods" is "--max-periods".
std::string KeywordOf(std::string_view option) {
  std::string keyword(option.substr(option.starts_with("--") ? 2 : 0));
  std::replace(keyword.begin(), keyword.end(), '-', '_');
  return keyword;
}
// Undoes KeywordOf, which holds only while no option has an underscore in its name: "--max_x"
// would come back as "--max-x".
std::string OptionOf(std::string_view keyword) {
  std::string option = "--" + std::string(keyword);
  std::replace(option.begin(), option.end(), '_', '-');
  return option;
}

constexpr std::string_view kCompareOption = "--compare";
constexpr std::string_view kStatisticOption = "--statistic";

// The run options a binding passes on (no shard, output or series: a binding returns its text).
template <class Tool>
std::vector<std::string_view> RunOptionNames() {
  return {Tool::kJobs.option,
          ct::kSeedSetting.option,
          ct::kThreadsSetting.option,
          kCompareOption,
          ct::report::kOutputFormatSetting.option,
          ct::kPrecisionSetting.option,
          kStatisticOption};
}

// Schema fields come first, then the run options. This list is both the order of the help and the
// full set of keywords CommandLineOf accepts.
template <class Tool>
std::vector<std::string> KeywordsOf() {
  std::vector<std::string> keywords;
  ForEachField(Tool::kSchema,
               [&](const auto& row) { keywords.push_back(KeywordOf(row.table->option)); });
  for (std::string_view option : RunOptionNames<Tool>())
    keywords.push_back(KeywordOf(option));
  return keywords;
}

// Each keyword with the help its option has on the tool's command line.
template <class Tool>
std::vector<KeywordHelp> KeywordHelpOf() {
  ct::cli::CommandLine<Tool> line;
  std::vector<KeywordHelp> keywords;
  for (const std::string& keyword : KeywordsOf<Tool>()) {
    // get_option throws when the option is not there, so each keyword must be registered by the
    // tool's command line under the name OptionOf gives.
    const CLI::Option* option = line.app.get_option(OptionOf(keyword));
    keywords.push_back({keyword, option->get_description(), option->get_default_str()});
  }
  return keywords;
}

// The command line the tool would be given, each value as one "--option=value" token, so that
// a value that starts with '-' is still the option's.
template <class Tool>
std::vector<std::string> CommandLineOf(const Arguments& arguments) {
  const std::vector<std::string> keywords = KeywordsOf<Tool>();
  std::vector<std::string> tokens;
  for (const Argument& argument : arguments) {
    // Checked against the binding's own list before CLI11 sees it, so an option outside the schema
    // and RunOptionNames is refused even where the tool's command line knows it.
    if (std::find(keywords.begin(), keywords.end(), argument.keyword) == keywords.end()) {
      std::string allowed;
      for (const std::string& keyword : keywords)
        allowed += (allowed.empty() ? "" : ", ") + keyword;
      throw BadArgument("'" + argument.keyword + "' is not an argument of " +
                        std::string(Tool::kProgram) + "; allowed: " + allowed);
    }
    const std::string option = OptionOf(argument.keyword);
    if (option == kCompareOption) {
      if (argument.text != "true" && argument.text != "false")
        throw BadArgument(argument.keyword + ": '" + argument.text +
                          "' is not allowed; allowed: true or false");
      // The flag is passed without a value: true adds the bare option, false leaves it out.
      if (argument.text == "true") tokens.push_back(option);
      continue;
    }
    tokens.push_back(option + "=" + argument.text);
  }
  return tokens;
}

// Reads the arguments by the tool's own command line and calls run(options); the tool's
// refusals become BadArgument, a stop RunInterrupted.
template <class Tool, class Run>
auto WithOptions(const Arguments& arguments, Run&& run) {
  ct::cli::CommandLine<Tool> line;
  std::vector<std::string> tokens = CommandLineOf<Tool>(arguments);
  std::reverse(tokens.begin(), tokens.end());  // CLI11 takes them last first
  try {
    line.app.parse(tokens);
  } catch (const CLI::ParseError& error) {
    throw BadArgument(error.what());
  }
  // Options may parse and still be refused by the tool once run uses them, hence a second
  // translation. Exceptions of other types pass through unchanged.
  try {
    return run(line.options);
  } catch (const ct::cli::UsageError& error) {
    throw BadArgument(error.what());
  } catch (const ct::experiment::Stopped&) {
    throw RunInterrupted();
  }
}

// The name of cell `index` of a record's list: the field and its place, "women:2" of level 2,
// "M:1:3" of group 1 and period 3.
template <class Tool>
std::string CellName(const std::string& field, std::size_t index) {
  const auto& places = Tool::kMeasures.places;
  const ct::report::Place place = places.At(static_cast<int>(index));
  std::string name = field;
  for (std::size_t a = 0; a < places.rank; ++a)
    name += ":" + std::to_string(place.at[a]);
  return name;
}

// Appends one cell. In a numeric column booleans become 1 or 0, and the JSON library throws for
// text or null; in a text column anything but a string is written as its JSON text, so true reads
// "true".
void Push(Column& column, const json& value) {
  if (column.numeric) {
    column.numbers.push_back(value.is_boolean() ? (value.get<bool>() ? 1.0 : 0.0)
                                                : value.get<double>());
  } else {
    column.texts.push_back(value.is_string() ? value.get<std::string>() : value.dump());
  }
}

// Each value of a job's record, by name, in the record's order.
template <class Tool, class Each>
void ForEachRecordValue(const json& record, const std::string& prefix, Each&& each) {
  for (const auto& [key, value] : record.items()) {
    // The job's number has its own column. Only the top-level key is dropped, since nested ones
    // come with a prefix.
    if (prefix.empty() && key == "job") continue;
    if (value.is_object()) {
      // A nested object adds its key to the prefix, so "women" under "no_bias" is named from
      // "no_bias.women".
      ForEachRecordValue<Tool>(value, prefix + key + ".", each);
    } else if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i)
        each(prefix + CellName<Tool>(key, i), value[i]);
    } else {
      each(prefix + key, value);
    }
  }
}

// Lays out the columns first, then fills them row by row. Positions follow the order of the
// push_back calls: with three settings, combination is 0, the settings 1 to 3, job 4, record 5 and
// value 6.
template <class Tool>
JobTable TableOf(const ct::report::ToolResults<Tool>& results) {
  JobTable table;
  table.seed = results.seed;
  std::vector<Column>& columns = table.columns;
  columns.push_back({"combination", true, true, {}, {}});
  std::vector<std::string> fields;
  ForEachField(Tool::kSchema, [&](const auto& row) { fields.emplace_back(row.table->field); });
  const std::size_t firstSetting = columns.size();
  for (const std::string& field : fields) {
    // The first combination's value settles a setting's column kind for the whole table; with no
    // combination, 0.0 makes it an empty numeric column. Booleans are not JSON numbers, so they go
    // to a text column.
    const json first = results.combinations.empty()
                           ? json(0.0)
                           : Tool::SettingsToJson(results.combinations.front().settings).at(field);
    columns.push_back({field, first.is_number(), first.is_number_integer(), {}, {}});
  }
  const std::size_t job = columns.size();
  columns.push_back({"job", true, true, {}, {}});
  columns.push_back({"record", false, false, {}, {}});
  columns.push_back({"value", true, false, {}, {}});

  for (std::size_t c = 0; c < results.combinations.size(); ++c) {
    const auto& combination = results.combinations[c];
    const json settings = Tool::SettingsToJson(combination.settings);
    for (std::size_t i = 0; i < combination.jobs.size(); ++i) {
      // Twins may be fewer than jobs; a job past their end gets a null twin.
      const auto* twin = i < combination.twins.size() ? &combination.twins[i] : nullptr;
      const json record =
          ct::experiment::JobRecord<Tool>(static_cast<int>(i), combination.jobs[i], twin);
      ForEachRecordValue<Tool>(record, "", [&](const std::string& name, const json& value) {
        // Each recorded value adds one cell to every column, which keeps them all as long as
        // table.rows: 2 combinations of 3 jobs with 5 values each give 30 rows.
        columns[0].numbers.push_back(static_cast<double>(c + 1));
        for (std::size_t f = 0; f < fields.size(); ++f)
          Push(columns[firstSetting + f], settings.at(fields[f]));
        columns[job].numbers.push_back(static_cast<double>(i));
        columns[job + 1].texts.push_back(name);
        Push(columns[job + 2], value);
        ++table.rows;
      });
    }
  }
  return table;
}

template <class Tool>
std::string ReportOf(const Arguments& arguments, const InterruptCheck& check) {
  return WithOptions<Tool>(arguments, [&](const ct::cli::ToolOptions& options) {
    BindingWatch watch(check);
    return ct::cli::ReportText<Tool>(options, watch);
  });
}

template <class Tool>
JobTable RecordsOf(const Arguments& arguments, const InterruptCheck& check) {
  return WithOptions<Tool>(arguments, [&](const ct::cli::ToolOptions& options) {
    const auto jobSet = ct::cli::CheckedJobSet<Tool>(options);
    BindingWatch watch(check);
    return TableOf<Tool>(ct::cli::RunWholeJobSet<Tool>(jobSet, watch));
  });
}

}  // namespace

std::string NumberText(double value) {
  // R's numbers are doubles: jobs = 100000 must read as the count it is, not as "1e+05".
  constexpr double kExactWhole = 9007199254740992.0;  // 2^53
  // Infinities and NaN fail the test, and the bound keeps the cast within long long. 100000.0
  // gives "100000", -0.0 gives "0", and 0.15 goes on to ShortestText.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < kExactWhole)
    return std::to_string(static_cast<long long>(value));
  return ct::ShortestText(value);
}

std::vector<ModelHelp> Models() {
  std::vector<ModelHelp> models;
  Models::ForEach([&](auto model) {
    using Tool = decltype(model);
    models.push_back({std::string(ct::registry::BindingName(Tool::kProgram)),
                      std::string(Tool::kProgram), std::string(Tool::kTitle),
                      std::string(Tool::kDescription), KeywordHelpOf<Tool>()});
  });
  return models;
}

namespace {

// Calls f(Model{}) for the model of a binding's name, or refuses the name.
template <class Result, class F>
Result WithModel(std::string_view name, F&& f) {
  // Made empty first because the lookup returns only whether the name was found; f's value comes
  // out by assignment.
  Result result{};
  if (!Models::WithBindingName(name, [&](auto model) { result = f(model); })) {
    throw BadArgument(setting_text::Refusal(
        "model", name, "is not allowed", Models::NamesInWords([](auto m) {
          return std::string(ct::registry::BindingName(decltype(m)::kProgram));
        })));
  }
  return result;
}

}  // namespace

std::string ReportText(std::string_view model, const Arguments& arguments,
                       const InterruptCheck& check) {
  return WithModel<std::string>(model,
                                [&](auto m) { return ReportOf<decltype(m)>(arguments, check); });
}

JobTable JobRecords(std::string_view model, const Arguments& arguments,
                    const InterruptCheck& check) {
  return WithModel<JobTable>(model,
                             [&](auto m) { return RecordsOf<decltype(m)>(arguments, check); });
}

}  // namespace ct::bindings
