// A command-line tool of any model, made of the shared steps: read the command line (the
// model's settings as its schema makes them options, the run options, --series where the
// model records one), run the job set (or one shard of it) on worker threads, and write the
// report or the shard's partial result; or merge the shards' partial results into the report
// of the whole job set. A model's tool is its package's declarations and nothing more.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/common/job_memory.h"
#include "cli/common/job_pool.h"
#include "cli/common/option_values.h"
#include "cli/common/options.h"
#include "cli/common/output.h"
#include "cli/common/partial_result.h"
#include "cli/common/provenance.h"
#include "cli/common/schema_options.h"
#include "common/experiment/model_figures.h"
#include "common/experiment/partial_result_text.h"
#include "common/experiment/period_series.h"
#include "common/report/model_package.h"
#include "common/report/report.h"

namespace ct::cli {

using ct::report::Model;

// A tool's options as typed, with their standard values.
struct ToolOptions {
  SchemaOptionTexts settings;  // by the rows of the model's schema
  RunOptionTexts run;
  std::optional<std::string> series;  // none: no series
};

// The model's settings, the run options and --series where the model records one, in that
// order in --help.
template <Model Tool>
void AddToolOptions(CLI::App& app, ToolOptions& options) {
  AddSchemaOptions(app, Tool::kSchema, options.settings);
  AddRunOptions(app, options.run, Tool::kJobs, Tool::kComparison, Tool::kMeasures.StatisticsHelp());
  if constexpr (ct::experiment::RecordsSeries<Tool>)
    app.add_option("--series", options.series, std::string(Tool::kSeriesHelp));
}

// A SOURCE_DATE_EPOCH that gives no time is refused before anything runs, as reproducible
// builds ask.
inline void RefuseBadReportTime() {
  if (const auto refusal = ct::report::SourceDateEpochRefusal()) throw UsageError(*refusal);
}

// The job set the options ask for, every option checked, its memory with what the front end
// holds of each job besides (frontEnd) among them; throws UsageError naming the first one that
// is not allowed.
template <Model Tool>
JobSet<typename Tool::Settings> CheckedJobSet(const ToolOptions& options,
                                              const FrontEndMemory& frontEnd = {}) {
  JobSet<typename Tool::Settings> jobSet;
  jobSet.combinations = ReadSchemaOptions(Tool::kSchema, options.settings);
  jobSet.run = ReadRunOptions(options.run, Tool::kJobs);
  RefuseBadReportTime();
  const std::optional<std::string>& series = options.series;
  if (series && (series->empty() || *series == "-" || series == options.run.output))
    throw UsageError("--series: '" + *series +
                     "' is not allowed; allowed: a file other than the --output file");
  const RunOptions& run = jobSet.run;
  if (run.precision &&
      !ct::experiment::FindModelStatistic<Tool>(run.statistic, jobSet.combinations.front())) {
    throw UsageError(setting_text::Refusal("--statistic", run.statistic, "is not allowed",
                                           Tool::kMeasures.StatisticsHelp()));
  }
  RefuseJobsBeyondMemory<Tool>(jobSet, options.series.has_value(), frontEnd);
  return jobSet;
}

// The series a tool writes where --series asks for one: opened at once, so that an unwritable
// file is reported before any job runs; written once every job has run, put in place last.
template <Model Tool>
class SeriesFile {
 public:
  SeriesFile(const ToolOptions& options, const JobSet<typename Tool::Settings>& jobSet) {
    if (!options.series) return;
    output_.emplace("--series", *options.series);
    series_.emplace(jobSet.combinations, jobSet.run.jobs);
  }

  bool IsOpen() const { return series_.has_value(); }
  auto PeriodObserver(int combination, int job) {
    return series_->PeriodObserver(combination, job);
  }
  void Write(std::uint64_t seed) {
    if (output_) output_->Write(series_->Text(seed));
  }
  void Publish() {
    if (output_) output_->Publish();
  }

 private:
  std::optional<AtomicOutput> output_;
  std::optional<ct::experiment::PeriodSeries<Tool>> series_;
};

// The whole job set's results, its run watched by watch (the Python and R packages' own, which
// looks for their interrupts); throws ct::experiment::Stopped where the watch stopped it.
template <Model Tool>
ToolResults<Tool> RunWholeJobSet(const JobSet<typename Tool::Settings>& jobSet,
                                 ct::experiment::RunWatch& watch) {
  return ct::experiment::RunJobSet<Tool>(jobSet.combinations, RunOf<Tool>(jobSet), watch);
}

// The crate of a run whose outputs are in place in the folder, each named by the option that
// named it ({option, name}), its report made at `made`.
template <Model Tool>
void WriteRunCrate(const std::string& folder, const ToolResults<Tool>& results,
                   const RunOptions& run,
                   const std::vector<std::pair<std::string, std::string>>& namedBy,
                   std::int64_t started, std::int64_t made, std::string_view madeBy = {}) {
  CrateRun crate;
  crate.program = Tool::kProgram;
  crate.version = ct::report::kVersion;
  crate.description = Tool::kDescription;
  crate.madeBy = madeBy;
  crate.seed = results.seed;
  crate.started = started;
  crate.made = made;
  crate.outputs = OutputsInCrate(folder, namedBy);
  crate.options = CrateOptions<Tool>(results, run, crate.outputs);
  WriteCrate(folder, crate);
}

// The report the tool writes for the options, without a shard: the text a binding returns,
// byte for byte what the tool writes for the same options. With --provenance it is also
// written into the folder as the tool writes it there, with the crate, which says madeBy ran it.
template <Model Tool>
std::string ReportText(const ToolOptions& options, ct::experiment::RunWatch& watch,
                       std::string_view madeBy = {}) {
  const JobSet<typename Tool::Settings> jobSet = CheckedJobSet<Tool>(options);
  const RunOptions& run = jobSet.run;
  if (run.provenance) MakeCrateFolder(*run.provenance);
  const std::int64_t started = ct::report::ReportTimeNow();
  const ToolResults<Tool> results = RunWholeJobSet<Tool>(jobSet, watch);
  const std::int64_t made = ct::report::ReportTimeNow();
  const std::string text = ct::report::FormatResults<Tool>(results, run.format, made);
  if (run.provenance) {
    const std::string name = ReportNameInCrate(run, std::nullopt);
    AtomicOutput(std::string(kProvenanceOption), *run.provenance + "/" + name).Commit(text);
    WriteRunCrate<Tool>(*run.provenance, results, run, {{"--output", name}}, started, made,
                        madeBy);
  }
  return text;
}

// The options with every output in the provenance folder: the report by the plain name
// --output gives or its standard one, the series by the plain name --series gives.
inline ToolOptions PlacedInCrate(const ToolOptions& given, const RunOptions& run,
                                 std::vector<std::pair<std::string, std::string>>& namedBy) {
  ToolOptions placed = given;
  const std::string& folder = *run.provenance;
  const std::string report = ReportNameInCrate(run, given.run.output);
  placed.run.output = folder + "/" + report;
  namedBy = {{"--output", report}};
  if (given.series) {
    const std::string series = PlainName("--series", *given.series);
    placed.series = folder + "/" + series;
    namedBy.emplace_back("--series", series);
  }
  return placed;
}

// Runs the job set the command line asks for and writes its results: the report, or for one
// shard its partial result. Both outputs are opened before any job runs, so an unwritable
// file is reported at once; both are written in full before either is put in place. With
// --provenance both go into its folder, and its crate is put in place with them.
// reportSeed: a table's seed said on standard error (not by a replay, which says one line).
template <Model Tool>
void RunJobSet(const ToolOptions& given, bool reportSeed = true) {
  const JobSet<typename Tool::Settings> checked = CheckedJobSet<Tool>(given);
  std::vector<std::pair<std::string, std::string>> namedBy;
  const ToolOptions options =
      checked.run.provenance ? PlacedInCrate(given, checked.run, namedBy) : given;
  if (checked.run.provenance) MakeCrateFolder(*checked.run.provenance);
  JobSet<typename Tool::Settings> jobSet = checked;
  jobSet.run.output = options.run.output;
  const RunOptions& run = jobSet.run;
  const std::int64_t started = ct::report::ReportTimeNow();
  AtomicOutput output("--output", run.output);
  const auto runAndWrite = [&](auto& series) {
    if (reportSeed && run.ReportsSeed()) ReportSeed(Tool::kProgram, run.seed);
    const std::string progressLabel = std::string(Tool::kProgram) + " jobs";
    // Without a series, only the pool's look for a stop and its count of periods watch the
    // jobs; neither changes what a job draws.
    const ToolResults<Tool> results = series.IsOpen() ? RunJobs<Tool>(jobSet, progressLabel, series)
                                                      : RunJobs<Tool>(jobSet, progressLabel);
    series.Write(run.seed);
    const std::int64_t made = ct::report::ReportTimeNow();
    output.Write(run.sharded
                     ? ct::experiment::PartialResultText<Tool>(run.shard, run.jobs, results)
                     : ct::report::FormatResults<Tool>(results, run.format, made));
    const SignalsHeldBack held;
    StopIfInterrupted();
    output.Publish();
    series.Publish();
    if (run.provenance)
      WriteRunCrate<Tool>(*run.provenance, results, run, namedBy, started, made);
  };
  if constexpr (ct::experiment::RecordsSeries<Tool>) {
    SeriesFile<Tool> series(options, jobSet);
    runAndWrite(series);
  } else {
    NoSeries series;
    runAndWrite(series);
  }
}

// The merge subcommand: the report of the whole job set, exactly as the unsharded run writes
// it, from the partial results of all its shards. The output is opened first, as a run's is.
template <Model Tool>
void MergeResults(const MergeOptions& options) {
  const OutputFormat format = ReadOptionValue(ct::report::kOutputFormatSetting, options.format);
  RefuseBadReportTime();
  AtomicOutput output("--output", options.output);
  const ToolResults<Tool> results = MergePartialResults<Tool>(options.files);
  if (format == OutputFormat::Table) ReportSeed(Tool::kProgram, results.seed);
  output.Commit(ct::report::FormatResults<Tool>(results, format));
}

// A tool's command line: its options, and the merge and replay subcommands with their own.
template <Model Tool>
struct CommandLine {
  CommandLine() {
    AddVersionFlag(app, Tool::kProgram);
    AddToolOptions<Tool>(app, options);
    merge = AddMergeCommand(app, mergeOptions);
    replay = AddReplayCommand(app, replayOptions, Tool::kProgram);
  }
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  CLI::App app{std::string(Tool::kDescription), std::string(Tool::kProgram)};
  ToolOptions options;
  MergeOptions mergeOptions;
  ReplayOptions replayOptions;
  const CLI::App* merge = nullptr;
  const CLI::App* replay = nullptr;
};

// An output of a replay that is not the one recorded; the tool exits with 1.
class ReplayDiffers : public std::runtime_error {
 public:
  explicit ReplayDiffers(const std::string& line) : std::runtime_error(line) {}
};

// The replay subcommand: the crate's command run again, its outputs written into a temporary
// folder (removed however the replay ends) and each compared with the SHA-256 recorded, the
// report made at the time recorded. Says so in one line on standard output; throws
// ReplayDiffers naming the first output that differs.
template <Model Tool>
void ReplayRun(const ReplayOptions& replay) {
  const CrateRun recorded = ReadCrate(replay.folder, Tool::kProgram);
  const TemporaryFolder scratch(std::string(Tool::kProgram) + "-replay");
  std::vector<std::string> tokens;
  for (const auto& [option, value] : recorded.options) {
    if (!value) {
      tokens.push_back(option);
    } else if (option == "--output" || option == "--series") {
      tokens.push_back(option + "=" + scratch.path() + "/" + PlainName(option, *value));
    } else {
      tokens.push_back(option + "=" + *value);
    }
  }
  std::reverse(tokens.begin(), tokens.end());  // CLI11 takes them last first
  CommandLine<Tool> line;
  try {
    line.app.parse(tokens);
  } catch (const CLI::ParseError& error) {
    throw UsageError("replay: '" + replay.folder + "': its command is not one of " +
                     std::string(Tool::kProgram) + " " + std::string(ct::report::kVersion) +
                     ": " + error.what());
  }
  PinReportTime(recorded.made);
  RunJobSet<Tool>(line.options, false);
  std::string names;
  for (const CrateOutput& output : recorded.outputs) {
    const std::vector<CrateOutput> again =
        OutputsInCrate(scratch.path(), {{output.option, output.name}});
    if (again.front().sha256 != output.sha256) {
      throw ReplayDiffers("replay: " + output.name + " differs from the one recorded in '" +
                          replay.folder + "' (SHA-256 " + again.front().sha256 + ", recorded " +
                          output.sha256 + "); made by " + std::string(Tool::kProgram) + " " +
                          recorded.version + ", replayed by " +
                          std::string(ct::report::kVersion));
    }
    names += (names.empty() ? "" : ", ") + output.name;
  }
  WriteToStandardOutput("replay: every output is byte-identical to the one recorded in '" +
                        PrintableText(replay.folder) + "' (" + names + "), made again by " +
                        std::string(Tool::kProgram) + " " + std::string(ct::report::kVersion) +
                        "\n");
}

// The whole of a tool's main().
template <Model Tool>
int ToolMain(int argc, char** argv) {
  CommandLine<Tool> line;
  return RunTool(Tool::kProgram, line.app, argc, argv, [&] {
    if (*line.merge) {
      MergeResults<Tool>(line.mergeOptions);
    } else if (*line.replay) {
      ReplayRun<Tool>(line.replayOptions);
    } else {
      RunJobSet<Tool>(line.options);
    }
  });
}

}  // namespace ct::cli
