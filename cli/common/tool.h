// A command-line tool made of the shared steps: read the command line, run the job set (or
// one shard of it) on worker threads, and write the report or the shard's partial result;
// or merge the shards' partial results into the report of the whole job set. A tool plugs in
// through one traits struct of types and static functions, checked by CommandLineTool.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/common/job_memory.h"
#include "cli/common/job_pool.h"
#include "cli/common/option_values.h"
#include "cli/common/options.h"
#include "cli/common/output.h"
#include "cli/common/partial_result.h"
#include "cli/common/provenance.h"
#include "common/report/partial_result_text.h"
#include "common/report/report.h"

namespace ct::cli {

// A tool's traits: the job pool's, the partial results' and the report's parts, and its own
// command line. AddOptions declares its options on the tool's command line (the run options
// among them, where they belong in its --help); ReadJobSet checks them and makes the
// combinations in the order they are run and reported; OpenSeries opens whatever the tool
// records period by period (NoSeries if nothing), before any job runs.
template <class T>
concept CommandLineTool = JobRunner<T> && RecordedTool<T> && ct::report::ReportedTool<T> &&
    requires(CLI::App& app, typename T::Options& options, const typename T::Options& given,
             const JobSet<typename T::Settings>& jobSet) {
  { T::kDescription } -> std::convertible_to<std::string_view>;
  T::AddOptions(app, options);
  { T::ReadJobSet(given) } -> std::same_as<JobSet<typename T::Settings>>;
  { T::OpenSeries(given, jobSet) } -> std::same_as<typename T::Series>;
  requires ToolSeries<typename T::Series>;
  {T::FindStatistic(std::string_view())};
};

// A SOURCE_DATE_EPOCH that gives no time is refused before anything runs, as reproducible
// builds ask.
inline void RefuseBadReportTime() {
  if (const auto refusal = ct::report::SourceDateEpochRefusal()) throw UsageError(*refusal);
}

// Runs the job set the command line asks for and writes its results: the report, or for one
// shard its partial result. Both outputs are opened before any job runs, so an unwritable
// file is reported at once; both are written in full before either is put in place.
// The job set the options ask for, every option checked, its memory with what the front end
// holds of each job besides (frontEnd) among them; throws UsageError naming the first one that
// is not allowed.
template <CommandLineTool Tool>
JobSet<typename Tool::Settings> CheckedJobSet(const typename Tool::Options& options,
                                              const FrontEndMemory& frontEnd = {}) {
  JobSet<typename Tool::Settings> jobSet = Tool::ReadJobSet(options);
  RefuseBadReportTime();
  const RunOptions& run = jobSet.run;
  if (run.precision && !Tool::FindStatistic(run.statistic)) {
    throw UsageError(
        setting_text::Refusal("--statistic", run.statistic, "is not allowed", Tool::kStatistics));
  }
  bool series = false;
  if constexpr (requires { options.series.has_value(); }) series = options.series.has_value();
  RefuseJobsBeyondMemory<Tool>(jobSet, series, frontEnd);
  return jobSet;
}

// The whole job set's results, its run watched by watch (the Python and R packages' own, which
// looks for their interrupts); throws ct::experiment::Stopped where the watch stopped it.
template <CommandLineTool Tool>
ToolResults<Tool> RunWholeJobSet(const JobSet<typename Tool::Settings>& jobSet,
                                 ct::experiment::RunWatch& watch) {
  return ct::experiment::RunJobSet<Tool>(jobSet.combinations, RunOf<Tool>(jobSet.run), watch);
}

// The crate of a run whose outputs are in place in the folder: named by the options that named
// them, made at `made`.
template <CommandLineTool Tool>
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
template <CommandLineTool Tool>
std::string ReportText(const typename Tool::Options& options, ct::experiment::RunWatch& watch,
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
    WriteRunCrate<Tool>(*run.provenance, results, run, {{"--output", name}}, started, made, madeBy);
  }
  return text;
}

// The options with every output in the provenance folder: the report by the plain name --output
// gives or its standard one, a series by the plain name --series gives.
template <CommandLineTool Tool>
typename Tool::Options PlacedInCrate(const typename Tool::Options& given, const RunOptions& run,
                                     std::vector<std::pair<std::string, std::string>>& namedBy) {
  typename Tool::Options placed = given;
  const std::string& folder = *run.provenance;
  const std::string report = ReportNameInCrate(run, given.run.output);
  placed.run.output = folder + "/" + report;
  namedBy = {{"--output", report}};
  if constexpr (requires { placed.series.has_value(); }) {
    if (given.series) {
      const std::string series = PlainName("--series", *given.series);
      placed.series = folder + "/" + series;
      namedBy.emplace_back("--series", series);
    }
  }
  return placed;
}

// reportSeed: a table's seed said on standard error (not by a replay, which says one line).
template <CommandLineTool Tool>
void RunJobSet(const typename Tool::Options& given, bool reportSeed = true) {
  const JobSet<typename Tool::Settings> checked = CheckedJobSet<Tool>(given);
  std::vector<std::pair<std::string, std::string>> namedBy;
  const typename Tool::Options options =
      checked.run.provenance ? PlacedInCrate<Tool>(given, checked.run, namedBy) : given;
  if (checked.run.provenance) MakeCrateFolder(*checked.run.provenance);
  JobSet<typename Tool::Settings> jobSet = checked;
  jobSet.run.output = options.run.output;
  const RunOptions& run = jobSet.run;
  const std::int64_t started = ct::report::ReportTimeNow();
  AtomicOutput output("--output", run.output);
  typename Tool::Series series = Tool::OpenSeries(options, jobSet);
  if (reportSeed && run.ReportsSeed()) ReportSeed(Tool::kProgram, run.seed);

  const std::string progressLabel = std::string(Tool::kProgram) + " jobs";
  // Without a series, only the pool's look for a stop and its count of periods watch the
  // jobs; neither changes what a job draws.
  const ToolResults<Tool> results = series.IsOpen() ? RunJobs<Tool>(jobSet, progressLabel, series)
                                                    : RunJobs<Tool>(jobSet, progressLabel);
  series.Write(run.seed);
  const std::int64_t made = ct::report::ReportTimeNow();
  output.Write(run.sharded ? ct::report::PartialResultText<Tool>(run.shard, run.jobs, results)
                           : ct::report::FormatResults<Tool>(results, run.format, made));
  const SignalsHeldBack held;
  StopIfInterrupted();
  output.Publish();
  series.Publish();
  if (run.provenance) WriteRunCrate<Tool>(*run.provenance, results, run, namedBy, started, made);
}

// The merge subcommand: the report of the whole job set, exactly as the unsharded run writes
// it, from the partial results of all its shards. The output is opened first, as a run's is.
template <CommandLineTool Tool>
void MergeResults(const MergeOptions& options) {
  const OutputFormat format = ReadOptionValue(ct::report::kOutputFormatSetting, options.format);
  RefuseBadReportTime();
  AtomicOutput output("--output", options.output);
  const ToolResults<Tool> results = MergePartialResults<Tool>(options.files);
  if (format == OutputFormat::Table) ReportSeed(Tool::kProgram, results.seed);
  output.Commit(ct::report::FormatResults<Tool>(results, format));
}

// A tool's command line: its options, and the merge subcommand with its own.
template <CommandLineTool Tool>
struct CommandLine {
  CommandLine() {
    AddVersionFlag(app, Tool::kProgram);
    Tool::AddOptions(app, options);
    merge = AddMergeCommand(app, mergeOptions);
    replay = AddReplayCommand(app, replayOptions, Tool::kProgram);
  }
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  CLI::App app{std::string(Tool::kDescription), std::string(Tool::kProgram)};
  typename Tool::Options options;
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
template <CommandLineTool Tool>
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
                     std::string(Tool::kProgram) + " " + std::string(ct::report::kVersion) + ": " +
                     error.what());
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
                          recorded.version + ", replayed by " + std::string(ct::report::kVersion));
    }
    names += (names.empty() ? "" : ", ") + output.name;
  }
  WriteToStandardOutput("replay: every output is byte-identical to the one recorded in '" +
                        PrintableText(replay.folder) + "' (" + names + "), made again by " +
                        std::string(Tool::kProgram) + " " + std::string(ct::report::kVersion) +
                        "\n");
}

// The whole of a tool's main().
template <CommandLineTool Tool>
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
