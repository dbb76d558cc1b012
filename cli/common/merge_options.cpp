/*
 * Binds the merge subcommand's arguments to the caller's options, which must outlive parsing.
 */
#include "cli/common/merge_options.h"

#include <CLI/CLI.hpp>

namespace ct::cli {

CLI::App* AddMergeCommand(CLI::App& app, MergeOptions& options) {
  CLI::App* merge = app.add_subcommand(
      "merge", "Combines the partial results of all shards into the output of the unsharded run");
  merge->add_option("files", options.files, "partial result files, one per shard")->required();
  // The help shows the value format holds at this call, so defaults must be set before.
  merge->add_option("--format", options.format, "table|csv|json")->capture_default_str();
  merge->add_option("--output", options.output, "result file (default: standard output)");
  return merge;
}

}  // namespace ct::cli
