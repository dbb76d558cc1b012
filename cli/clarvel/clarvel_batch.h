// A Clarvel batch from the command line: every combination of the settings, N jobs each,
// run on worker threads, then written as the chosen output (or, for one shard of a
// sharded batch, as its partial result); and the merge of the shards' partial results.
#pragma once

#include <string>
#include <vector>

#include "cli/clarvel/clarvel_settings.h"
#include "cli/common/merge_options.h"
#include "cli/common/run_options.h"

namespace ct::cli::clarvel {

struct ClarvelBatchRequest {
  std::vector<ClarvelSettings> combinations;
  RunOptions run;
  std::string series;  // empty: no series
};

void RunClarvelBatch(const ClarvelBatchRequest& request);

void MergeClarvelResults(const MergeOptions& options);

}  // namespace ct::cli::clarvel
