/*
 * Maps the text given to --format to an OutputFormat by exact, case-sensitive match; other text is
 * refused with a UsageError.
 */
#include "cli/common/output_format.h"

#include "cli/common/usage_error.h"

namespace ct::cli {

OutputFormat ParseOutputFormat(const std::string& text) {
  if (text == "table") return OutputFormat::Table;
  if (text == "csv") return OutputFormat::Csv;
  if (text == "json") return OutputFormat::Json;
  throw UsageError("--format: '" + text + "' is not allowed; allowed: table, csv, json");
}

}  // namespace ct::cli
