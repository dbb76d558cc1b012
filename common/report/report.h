// The report of a job set in its three forms, and what the tools' reports are made of. A
// table is one block per combination, the blocks parted by a blank line; CSV is one header,
// then every combination's rows; JSON is {"results": [...]} with one entry per combination
// holding its seed and number of jobs beside the tool's own fields. A tool's report says how
// one combination reads in each form: its settings, its columns and its summaries. Standard
// C++ and nlohmann-json alone, so that the browser writes the same bytes as the tools.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/job_set_settings.h"
#include "common/report/job_set_results.h"
#include "common/setting_table.h"

namespace ct::report {

// The three forms of a report: a table for people, CSV and JSON for programs.
enum class OutputFormat { Table, Csv, Json };

inline constexpr std::array<NamedValue<OutputFormat>, 3> kOutputFormatNames{{
    {"table", OutputFormat::Table},
    {"csv", OutputFormat::Csv},
    {"json", OutputFormat::Json},
}};
inline constexpr Setting<OutputFormat> kOutputFormatSetting{.option = "--format",
                                                            .field = "format",
                                                            .names = kOutputFormatNames,
                                                            .standard = OutputFormat::Table};

// What the report frame needs of a tool: how one combination reads in each form. The CSV's
// header has the comparison's columns where the job set was compared.
template <class T>
concept ReportedTool =
    requires(std::ostream& out, std::uint64_t seed, bool compared,
             const CombinationResults<typename T::Settings, typename T::JobResult>& combination) {
  { T::CsvHeader(compared) } -> std::convertible_to<std::string>;  // ends with a newline
  T::WriteTableBlock(out, seed, combination);                      // its heading lines and rows
  T::WriteCsvRows(out, seed, combination);
  // The entry's fields besides "seed" and "jobs", "settings" among them.
  { T::JsonFields(combination) } -> std::same_as<nlohmann::json>;
};

template <ReportedTool Tool>
std::string FormatResults(const ToolResults<Tool>& results, OutputFormat format) {
  std::ostringstream out;
  switch (format) {
    case OutputFormat::Table: {
      bool first = true;
      for (const auto& combination : results.combinations) {
        if (!first) out << '\n';
        first = false;
        Tool::WriteTableBlock(out, results.seed, combination);
      }
      break;
    }
    case OutputFormat::Csv:
      out << Tool::CsvHeader(!results.combinations.empty() &&
                             results.combinations.front().compared);
      for (const auto& combination : results.combinations)
        Tool::WriteCsvRows(out, results.seed, combination);
      break;
    case OutputFormat::Json: {
      nlohmann::json entries = nlohmann::json::array();
      for (const auto& combination : results.combinations) {
        nlohmann::json entry = Tool::JsonFields(combination);
        entry[kSeedSetting.field] = results.seed;
        entry[kJobsSetting.field] = combination.jobs.size();
        entries.push_back(std::move(entry));
      }
      out << nlohmann::json{{"results", std::move(entries)}}.dump(2) << '\n';
      break;
    }
  }
  return out.str();
}

}  // namespace ct::report
