// clarvel-cli: whole Clarvel jobs from the command line, on the window's model code.
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/clarvel/clarvel_batch.h"
#include "cli/common/job_pool.h"
#include "cli/common/job_seed.h"
#include "cli/common/option_values.h"
#include "cli/common/tool_main.h"
#include "cli/common/usage_error.h"
#include "cli/common/version.h"

namespace {

using namespace ct::cli;
using namespace ct::cli::clarvel;

struct CommandLine {
  std::string shape = "pyramid";
  std::string bias = "5%";
  std::string turnover = "0.15";
  std::string jobs = "100";
  std::string seed;
  std::string threads;
  std::string shard;
  std::string format;
  std::string output;
  std::string series;
  std::vector<std::string> mergeFiles;
  std::string mergeFormat = "table";
  std::string mergeOutput;
};

ClarvelBatchRequest ReadRequest(const CommandLine& line) {
  ClarvelBatchRequest request;
  request.combinations =
      Combinations(ParseShapes(line.shape), ParseBiases(line.bias), ParseTurnovers(line.turnover));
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
  request.series = line.series;
  if (line.series == "-" || (!line.series.empty() && line.series == line.output))
    throw UsageError("--series: '" + line.series +
                     "' is not allowed; allowed: a file other "
                     "than the --output file");
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  CLI::App app{
      "Runs whole Clarvel jobs (staffing, then periods until every member of the first "
      "staff has been replaced) and reports, for every combination of the settings, "
      "the periods per job and each level's size, women's share and mean score.",
      "clarvel-cli"};
  app.set_version_flag("--version", std::string("clarvel-cli ") + kVersion);
  app.add_option("--shape", line.shape, "pyramid|rectangle, or a comma-separated list")
      ->capture_default_str();
  app.add_option("--bias", line.bias,
                 "the men's bonus: 1% (2.01 points), 5% (4.58) or any number of points >= 0; "
                 "or a comma-separated list")
      ->capture_default_str();
  app.add_option("--turnover", line.turnover,
                 "chance of leaving per period, 0 < p < 1; or a comma-separated list")
      ->capture_default_str();
  app.add_option("--jobs", line.jobs, "jobs per combination")->capture_default_str();
  app.add_option("--seed", line.seed, "batch seed (default: from the clock; always reported)");
  app.add_option("--threads", line.threads, "worker threads (default: all cores)");
  app.add_option("--shard", line.shard,
                 "K/N: run only the jobs j (from 0) with j mod N = K-1 and write a partial "
                 "result for merge; needs --seed");
  app.add_option("--format", line.format, "table|csv|json (default: table)");
  app.add_option("--output", line.output, "result file (default: standard output)");
  app.add_option("--series", line.series,
                 "CSV file of the trajectory: one row per combination, job, period and level");

  CLI::App* merge = app.add_subcommand(
      "merge", "Combines the partial results of all shards into the output of the unsharded run");
  merge->add_option("files", line.mergeFiles, "partial result files, one per shard")->required();
  merge->add_option("--format", line.mergeFormat, "table|csv|json")->capture_default_str();
  merge->add_option("--output", line.mergeOutput, "result file (default: standard output)");

  return RunTool("clarvel-cli", app, argc, argv, [&] {
    if (*merge) {
      MergeClarvelResults(line.mergeFiles, ParseOutputFormat(line.mergeFormat), line.mergeOutput);
    } else {
      RunClarvelBatch(ReadRequest(line));
    }
  });
}
