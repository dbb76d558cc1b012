// tamsel-cli: whole Tamsel2 jobs from the command line, on the window's model and job steps.
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/common/job_pool.h"
#include "cli/common/job_seed.h"
#include "cli/common/option_values.h"
#include "cli/common/tool_main.h"
#include "cli/common/usage_error.h"
#include "cli/common/version.h"
#include "cli/tamsel/tamsel_batch.h"

namespace {

using namespace ct::cli;
using namespace ct::cli::tamsel;

struct CommandLine {
  std::string rate = "10%";
  std::string dist = "bell";
  std::string runs = "1000";
  std::string jobs = "20";
  std::string seed;
  std::string threads;
  std::string shard;
  std::string format;
  std::string output;
  std::vector<std::string> mergeFiles;
  std::string mergeFormat = "table";
  std::string mergeOutput;
};

TamselBatchRequest ReadRequest(const CommandLine& line) {
  TamselBatchRequest request;
  request.combinations = Combinations(ParseRates(line.rate), ParseDistributions(line.dist),
                                      ParseCount("--runs", line.runs, 10'000'000));
  request.jobs = ParseCount("--jobs", line.jobs, 100'000'000);
  request.threads = line.threads.empty() ? AllCores() : ParseCount("--threads", line.threads, 1024);
  request.sharded = !line.shard.empty();
  if (request.sharded) {
    request.shard = ParseShard(line.shard);
    if (line.seed.empty())
      throw UsageError("--shard: needs --seed, so that every shard draws from the same seed");
    if (!line.format.empty())
      throw UsageError(
          "--format: not allowed with --shard, which writes a partial result; "
          "give --format to merge");
  }
  request.format = ParseOutputFormat(line.format.empty() ? "table" : line.format);
  request.seed = line.seed.empty() ? ClockSeed() : ParseSeed(line.seed);
  request.output = line.output;
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  CLI::App app{
      "Runs whole Tamsel2 jobs (runs of 5 periods, the measures averaged over the "
      "runs) and reports, for every combination of the settings, M, Pd and Var of "
      "each group and period across the jobs.",
      "tamsel-cli"};
  app.set_version_flag("--version", std::string("tamsel-cli ") + kVersion);
  app.add_option("--rate", line.rate, "outgroup share: 5%|10%|20%|40%, or a comma-separated list")
      ->capture_default_str();
  app.add_option("--dist", line.dist,
                 "population distribution: bell|skew|bimodal, or a comma-separated list")
      ->capture_default_str();
  app.add_option("--runs", line.runs, "runs of 5 periods per job")->capture_default_str();
  app.add_option("--jobs", line.jobs, "jobs per combination")->capture_default_str();
  app.add_option("--seed", line.seed, "batch seed (default: from the clock; always reported)");
  app.add_option("--threads", line.threads, "worker threads (default: all cores)");
  app.add_option("--shard", line.shard,
                 "K/N: run only the jobs j (from 0) with j mod N = K-1 and write a partial "
                 "result for merge; needs --seed");
  app.add_option("--format", line.format, "table|csv|json (default: table)");
  app.add_option("--output", line.output, "result file (default: standard output)");

  CLI::App* merge = app.add_subcommand(
      "merge", "Combines the partial results of all shards into the output of the unsharded run");
  merge->add_option("files", line.mergeFiles, "partial result files, one per shard")->required();
  merge->add_option("--format", line.mergeFormat, "table|csv|json")->capture_default_str();
  merge->add_option("--output", line.mergeOutput, "result file (default: standard output)");

  return RunTool("tamsel-cli", app, argc, argv, [&] {
    if (*merge) {
      MergeTamselResults(line.mergeFiles, ParseOutputFormat(line.mergeFormat), line.mergeOutput);
    } else {
      RunTamselBatch(ReadRequest(line));
    }
  });
}
