// A Tamsel2 batch from the command line: every combination of the settings, N jobs each,
// run on worker threads, then written as the chosen output (or, for one shard of a
// sharded batch, as its partial result); and the merge of the shards' partial results.
#pragma once

#include <string>
#include <vector>

#include "cli/common/merge_options.h"
#include "cli/common/run_options.h"
#include "cli/tamsel/tamsel_settings.h"

namespace ct::cli::tamsel {

struct TamselBatchRequest {
  std::vector<TamselSettings> combinations;
  RunOptions run;
};

void RunTamselBatch(const TamselBatchRequest& request);

void MergeTamselResults(const MergeOptions& options);

}  // namespace ct::cli::tamsel
