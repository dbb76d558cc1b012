// The merge subcommand both tools offer: the partial results of all shards of one batch,
// combined into the output the unsharded run would have written.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace ct::cli {

struct MergeOptions {
  std::vector<std::string> files;  // one partial result per shard, in any order
  std::string format = "table";
  std::string output;  // empty: standard output
};

// Declares "merge FILES [--format F] [--output PATH]" on app, reading into options; the
// returned subcommand tells whether merge was asked for.
CLI::App* AddMergeCommand(CLI::App& app, MergeOptions& options);

}  // namespace ct::cli
