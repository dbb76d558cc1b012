// The report of a job set in its three forms, and what the tools' reports are made of. A
// table is one block per combination, the blocks parted by a blank line; CSV is one header,
// then every combination's rows; JSON is {"results": [...]} with one entry per combination
// holding its seed and number of jobs beside the tool's own fields. A tool's report says how
// one combination reads in each form: its settings, its columns and its summaries.
#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/common/job_set.h"
#include "cli/common/options.h"

namespace ct::cli {

// A measure across the jobs of a combination, always computed from the per-job values in job
// order, so that the sums (and so every digit) never depend on threads or shards.
struct Summary {
  double mean = 0.0;
  double sd = 0.0;  // sample standard deviation (n - 1); 0 for a single job
  double min = 0.0;
  double max = 0.0;
};

Summary Summarize(std::span<const double> values);

// {"mean": ..., "sd": ...}
nlohmann::json MeanSdJson(const Summary& summary);

// The shortest decimal form that reads back as the same double (CSV, JSON settings).
std::string ShortestText(double value);
// A fixed number of decimals (tables).
std::string FixedText(double value, int decimals);

// What the report frame needs of a tool: how one combination reads in each form.
template <class T>
concept ReportedTool =
    requires(std::ostream& out, std::uint64_t seed,
             const CombinationResults<typename T::Settings, typename T::JobResult>& combination) {
  { T::kCsvHeader } -> std::convertible_to<std::string_view>;  // ends with a newline
  T::WriteTableBlock(out, seed, combination);                  // its heading lines and rows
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
      out << Tool::kCsvHeader;
      for (const auto& combination : results.combinations)
        Tool::WriteCsvRows(out, results.seed, combination);
      break;
    case OutputFormat::Json: {
      nlohmann::json entries = nlohmann::json::array();
      for (const auto& combination : results.combinations) {
        nlohmann::json entry = Tool::JsonFields(combination);
        entry["seed"] = results.seed;
        entry["jobs"] = combination.jobs.size();
        entries.push_back(std::move(entry));
      }
      out << nlohmann::json{{"results", std::move(entries)}}.dump(2) << '\n';
      break;
    }
  }
  return out.str();
}

}  // namespace ct::cli
