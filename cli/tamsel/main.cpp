// tamsel-cli: whole Tamsel2 jobs from the command line, on the window's model and job steps.
#include <string>

#include <CLI/CLI.hpp>

#include "cli/common/merge_options.h"
#include "cli/common/option_values.h"
#include "cli/common/run_options.h"
#include "cli/common/tool_main.h"
#include "cli/common/version.h"
#include "cli/tamsel/tamsel_batch.h"

namespace {

using namespace ct::cli;
using namespace ct::cli::tamsel;

struct CommandLine {
  std::string rate = "10%";
  std::string dist = "bell";
  std::string runs = "1000";
  RunOptionTexts run;
  MergeOptions merge;
};

TamselBatchRequest ReadRequest(const CommandLine& line) {
  TamselBatchRequest request;
  request.combinations = Combinations(ParseRates(line.rate), ParseDistributions(line.dist),
                                      ParseCount("--runs", line.runs, 10'000'000));
  request.run = ReadRunOptions(line.run);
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
  AddRunOptions(app, line.run, "20");
  CLI::App* merge = AddMergeCommand(app, line.merge);

  return RunTool("tamsel-cli", app, argc, argv, [&] {
    if (*merge) {
      MergeTamselResults(line.merge);
    } else {
      RunTamselBatch(ReadRequest(line));
    }
  });
}
