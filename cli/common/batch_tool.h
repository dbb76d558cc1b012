// What the shared batch steps need to know of one tool: its name, how its settings and
// job results are written into a partial result and read back, and how its results are
// reported.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "cli/common/batch_results.h"
#include "cli/common/output_format.h"

namespace ct::cli {

template <class Settings, class JobResult>
struct BatchTool {
  const char* program;  // e.g. "clarvel-cli", in messages and partial results
  nlohmann::json (*settingsToJson)(const Settings& settings);
  Settings (*settingsFromJson)(const nlohmann::json& record);  // throws on a bad record
  nlohmann::json (*jobToJson)(int job, const JobResult& result);
  JobResult (*jobFromJson)(const nlohmann::json& record);  // throws on a bad record
  std::string (*formatResults)(const BatchResult<Settings, JobResult>& batch, OutputFormat format);
};

}  // namespace ct::cli
