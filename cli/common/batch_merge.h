// The merge of a sharded batch: the partial results of all shards read back, the jobs put
// in job order again, and the report written exactly as the unsharded run writes it.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "cli/common/atomic_output.h"
#include "cli/common/batch_results.h"
#include "cli/common/batch_tool.h"
#include "cli/common/merge_options.h"
#include "cli/common/output_format.h"
#include "cli/common/partial_result.h"
#include "cli/common/seed_report.h"

namespace ct::cli {

// Every record is read back through the tool's own readers, so a merge refuses what the
// tool would not have written. Throws UsageError naming --format, or "merge" and the file.
template <class Settings, class JobResult>
void MergeBatchResults(const BatchTool<Settings, JobResult>& tool, const MergeOptions& options) {
  const OutputFormat format = ParseOutputFormat(options.format);
  const PartialRecordChecks checks{
      [&](const nlohmann::json& settings) { tool.settingsFromJson(settings); },
      [&](const nlohmann::json& job) { tool.jobFromJson(job); }};
  const Batch batch = MergePartialResults(tool.program, options.files, checks);
  AtomicOutput out("--output", options.output);
  std::vector<Settings> combinations;
  std::vector<std::vector<JobResult>> jobs;
  for (const BatchCombination& combination : batch.combinations) {
    combinations.push_back(tool.settingsFromJson(combination.settings));
    jobs.emplace_back();
    for (const nlohmann::json& job : combination.jobs)
      jobs.back().push_back(tool.jobFromJson(job));
  }
  if (format == OutputFormat::Table) ReportSeed(tool.program, batch.seed);
  out.Commit(tool.formatResults(ResultsOf(batch.seed, combinations, std::move(jobs)), format));
}

}  // namespace ct::cli
