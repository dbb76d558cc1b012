// The report of a job set in its three forms, and what the tools' reports are made of. A
// table is one block per combination, the blocks parted by a blank line; CSV is one header,
// then every combination's rows; JSON is {"program": its tool, "results": [...]} with one
// entry per combination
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
#include "common/report/model_package.h"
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

// A combination's precision where its run aimed at one: in tables a line, in CSV four
// columns at the end of each of its rows, in JSON a field.
std::string PrecisionLine(const PrecisionOutcome& outcome, std::size_t jobs);
inline constexpr std::string_view kPrecisionColumns =
    ",precision_statistic,precision_target,precision_ci95,precision_reached";
std::string PrecisionCsvFields(const PrecisionOutcome& outcome);
nlohmann::json PrecisionJson(const PrecisionOutcome& outcome);

// Appends `fields` to every line of `rows`.
std::string WithFieldsOnEachLine(const std::string& rows, const std::string& fields);

template <ReportedModel Tool>
std::string FormatResults(const ToolResults<Tool>& results, OutputFormat format) {
  std::ostringstream out;
  const bool compared = !results.combinations.empty() && results.combinations.front().compared;
  const bool aimed = !results.combinations.empty() && results.combinations.front().precision;
  switch (format) {
    case OutputFormat::Table: {
      bool first = true;
      for (const auto& combination : results.combinations) {
        if (!first) out << '\n';
        first = false;
        Tool::WriteTableBlock(out, results.seed, combination);
        if (combination.precision)
          out << PrecisionLine(*combination.precision, combination.jobs.size());
      }
      break;
    }
    case OutputFormat::Csv: {
      std::string header = Tool::CsvHeader(compared);
      if (aimed) header.insert(header.size() - 1, kPrecisionColumns);
      out << header;
      for (const auto& combination : results.combinations) {
        std::ostringstream rows;
        Tool::WriteCsvRows(rows, results.seed, combination);
        out << (combination.precision
                    ? WithFieldsOnEachLine(rows.str(), PrecisionCsvFields(*combination.precision))
                    : rows.str());
      }
      break;
    }
    case OutputFormat::Json: {
      nlohmann::json entries = nlohmann::json::array();
      for (const auto& combination : results.combinations) {
        nlohmann::json entry = Tool::JsonFields(combination);
        entry[kSeedSetting.field] = results.seed;
        entry[kJobsSetting.field] = combination.jobs.size();
        if (combination.precision) entry["precision"] = PrecisionJson(*combination.precision);
        entries.push_back(std::move(entry));
      }
      // The report names the tool that wrote it, so that a reader knows its model.
      out << nlohmann::json{{"program", Tool::kProgram}, {"results", std::move(entries)}}.dump(2)
          << '\n';
      break;
    }
  }
  return out.str();
}

}  // namespace ct::report
