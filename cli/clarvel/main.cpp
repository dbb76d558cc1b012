// clarvel-cli: whole Clarvel jobs from the command line, on the window's model code.
#include <string>

#include <CLI/CLI.hpp>

#include "cli/clarvel/clarvel_batch.h"
#include "cli/common/merge_options.h"
#include "cli/common/run_options.h"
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
  RunOptionTexts run;
  std::string series;
  MergeOptions merge;
};

ClarvelBatchRequest ReadRequest(const CommandLine& line) {
  ClarvelBatchRequest request;
  request.combinations =
      Combinations(ParseShapes(line.shape), ParseBiases(line.bias), ParseTurnovers(line.turnover));
  request.run = ReadRunOptions(line.run);
  request.series = line.series;
  if (line.series == "-" || (!line.series.empty() && line.series == line.run.output))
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
  AddRunOptions(app, line.run, "100");
  app.add_option("--series", line.series,
                 "CSV file of the trajectory: one row per combination, job, period and level");
  CLI::App* merge = AddMergeCommand(app, line.merge);

  return RunTool("clarvel-cli", app, argc, argv, [&] {
    if (*merge) {
      MergeClarvelResults(line.merge);
    } else {
      RunClarvelBatch(ReadRequest(line));
    }
  });
}
