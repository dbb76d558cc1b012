// A Tamsel2 batch from the command line: every combination of the settings, N jobs each,
// run on worker threads, then written as the chosen output (or, for one shard of a
// sharded batch, as its partial result); and the merge of the shards' partial results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/common/output_format.h"
#include "cli/common/shard.h"
#include "cli/tamsel/tamsel_settings.h"

namespace ct::cli::tamsel {

struct TamselBatchRequest {
  std::vector<TamselSettings> combinations;
  int jobs = 20;
  std::uint64_t seed = 0;
  int threads = 1;
  bool sharded = false;  // --shard given: write this shard's partial result
  Shard shard;
  OutputFormat format = OutputFormat::Table;
  std::string output;  // empty: standard output
};

void RunTamselBatch(const TamselBatchRequest& request);

void MergeTamselResults(const std::vector<std::string>& files, OutputFormat format,
                        const std::string& output);

}  // namespace ct::cli::tamsel
