// Where a report comes from, as every JSON report says it beside its results and its program:
// the program's version, the command line that makes the same report again, the job set's seed and the time
// the report was made. The command is made from the results themselves (each setting's values
// in the order given, the jobs asked, the comparison, the precision aimed at), so that a run, a
// merge of its shards, a binding and the page write the same command for the same job set. The
// time honours SOURCE_DATE_EPOCH, so that reports made at different times can be compared byte
// for byte (and a provenance record replayed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/job_set_settings.h"
#include "common/number_text.h"
#include "common/report/job_set_results.h"
#include "common/report/version.h"
#include "common/settings_schema.h"

namespace ct::report {

inline constexpr std::string_view kSourceDateEpoch = "SOURCE_DATE_EPOCH";

// Seconds since 1970-01-01 00:00:00 UTC: SOURCE_DATE_EPOCH where the environment gives it as a
// whole number, else the clock's.
std::int64_t ReportTimeNow();
// The line that refuses a SOURCE_DATE_EPOCH that is not a whole number of seconds; none where
// it is one, or is not set.
std::optional<std::string> SourceDateEpochRefusal();
// "2026-12-18T06:40:12Z", and back (none for a text of another form).
std::string IsoTime(std::int64_t seconds);
std::optional<std::int64_t> ReadIsoTime(std::string_view text);

// The job set's options as its tool takes them, in its order: each setting the files show with
// its values as the user gives them, --jobs, --seed, --compare (a flag: no value), --precision and
// --statistic.
using CommandOptions = std::vector<std::pair<std::string, std::optional<std::string>>>;

template <class Tool>
CommandOptions EquivalentOptions(const ToolResults<Tool>& results) {
  CommandOptions options;
  // A setting every combination leaves at its standard value, where the files leave it out,
  // is left out here too.
  ForEachShownField(Tool::kSchema, ShownInResults<Tool>(results), [&](const auto& row) {
    using Value = typename std::decay_t<decltype(row)>::Value;
    std::vector<Value> values;  // in the order first met: a list is given each value once
    for (const auto& combination : results.combinations) {
      const Value& value = combination.settings.*row.member;
      bool met = false;
      for (const Value& earlier : values)
        met = met || earlier == value;
      if (!met) values.push_back(value);
    }
    options.emplace_back(std::string(row.table->option), ListText(*row.table, values));
  });
  const int jobs = results.jobs > 0 ? results.jobs
                   : results.combinations.empty()
                       ? 0
                       : static_cast<int>(results.combinations.front().jobs.size());
  options.emplace_back(std::string(Tool::kJobs.option), std::to_string(jobs));
  options.emplace_back(std::string(kSeedSetting.option), std::to_string(results.seed));
  if (!results.combinations.empty()) {
    const auto& first = results.combinations.front();
    if (first.compared) options.emplace_back("--compare", std::nullopt);
    if (first.precision) {
      options.emplace_back(std::string(kPrecisionSetting.option),
                           ShortestText(first.precision->target));
      options.emplace_back("--statistic", first.precision->statistic);
    }
  }
  return options;
}

// "clarvel-cli --shape pyramid --bias 1%,5% ..."
std::string CommandText(std::string_view program, const CommandOptions& options);

// The report's top-level fields beside "results".
template <class Tool>
void AddReportOrigin(nlohmann::json& report, const ToolResults<Tool>& results, std::int64_t made) {
  CommandOptions options = EquivalentOptions<Tool>(results);
  options.emplace_back("--format", "json");
  report["version"] = kVersion;
  report["command"] = CommandText(Tool::kProgram, options);
  report["seed"] = results.seed;
  report["created"] = IsoTime(made);
}

}  // namespace ct::report
