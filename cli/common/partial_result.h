// The merge subcommand's reading of the shards' files: each file read whole as the system gives
// it (a shard may come through a FIFO or a slow disk, and a signal may ask the merge to stop),
// then merged by the experiment service's shard merge (common/experiment/shard_merge.h), whose
// refusals are the tool's usage errors.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/common/interruption.h"
#include "cli/common/option_values.h"
#include "common/experiment/shard_merge.h"
#include "common/report/job_set_results.h"

namespace ct::cli {

using ct::report::ToolResults;

// The file as JSON; refused (MergeRefused) with the system's reason where it cannot be read,
// so that a user on a cluster sees at once whether a shard is missing, unreadable or a folder.
nlohmann::json ReadShardFile(const std::string& file);

// Reads the files, every one before any is compared with another, and merges them. Throws
// UsageError naming "merge" and the file on anything malformed or of another job set.
template <ct::report::RecordedModel Tool>
ToolResults<Tool> MergePartialResults(const std::vector<std::string>& files) {
  if (files.empty()) throw UsageError("merge: no files given; allowed: one file per shard");
  try {
    std::vector<ct::experiment::shard_file::Contents<Tool>> shards;
    {
      const StopAtOnceOnSignal stopAtOnce;
      for (const std::string& name : files)
        shards.push_back(ct::experiment::shard_file::ReadContents<Tool>(name, ReadShardFile(name)));
    }
    return ct::experiment::MergeContents<Tool>(files, std::move(shards));
  } catch (const ct::experiment::MergeRefused& refused) {
    throw UsageError(refused.what());
  }
}

}  // namespace ct::cli
