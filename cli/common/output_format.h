// The three forms of a result: a table for people, CSV and JSON for programs.
#pragma once

#include <string>

namespace ct::cli {

enum class OutputFormat { Table, Csv, Json };

// "table", "csv" or "json"; throws UsageError naming --format otherwise.
OutputFormat ParseOutputFormat(const std::string& text);

}  // namespace ct::cli
