// The command line both tools share besides their own settings: the run options (jobs per
// combination, seed, worker threads, shard, output format, result file), the merge
// subcommand, and the frame of main() that turns every usage error into one line on
// standard error and exit status 2.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/report/job_set_results.h"
#include "common/report/report.h"
#include "common/setting_table.h"

namespace CLI {
class App;
}

namespace ct::cli {

using ct::report::OutputFormat;
using ct::report::Shard;

// Reads "K/N" with 1 <= K <= N; throws UsageError naming --shard otherwise.
Shard ParseShard(const std::string& text);

// The run options as typed; empty where not given (a value given empty is refused).
struct RunOptionTexts {
  std::string jobs;
  std::optional<std::string> seed;
  std::optional<std::string> threads;
  std::optional<std::string> shard;
  std::optional<std::string> format;
  std::optional<std::string> output;
  bool compare = false;
  std::optional<std::string> precision;
  std::optional<std::string> statistic;
  std::optional<std::string> provenance;
};

struct RunOptions {
  int jobs = 1;
  std::uint64_t seed = 0;
  int threads = 1;
  bool sharded = false;  // --shard given: write this shard's partial result
  Shard shard;
  OutputFormat format = OutputFormat::Table;
  std::optional<std::string> output;      // none: standard output
  bool compared = false;                  // --compare: the report adds the tool's comparison
  std::optional<double> precision;        // --precision: stop each combination's jobs there
  std::string statistic;                  // --statistic: of what, as given
  std::optional<std::string> provenance;  // --provenance: the folder of the outputs and crate

  // A table of a whole job set also names its seed on standard error.
  bool ReportsSeed() const { return format == OutputFormat::Table && !sharded; }
};

// A command-line set of jobs: every combination of a tool's settings, N jobs each, run as
// the run options say.
template <class Settings>
struct JobSet {
  std::vector<Settings> combinations;  // in the order they are run and reported
  RunOptions run;
};

// Declares --jobs (with the tool's standard count), --seed, --threads, --shard, --format,
// --output, --compare (which compares as `comparison` says), --precision and --statistic (of
// the tool's `statistics`) and --provenance on app, in that order, reading into texts.
void AddRunOptions(CLI::App& app, RunOptionTexts& texts, const WholeSetting<int>& jobs,
                   std::string_view comparison, std::string_view statistics);

// Checks the texts in the order above: a shard needs --seed, so that every shard draws from
// the same seed, and takes no --format but json, since its partial result is JSON, nor
// --precision, where a combination stops depends on all its jobs. --precision and --statistic
// go together. Without --seed the seed comes from the clock; without --threads every core
// works. Throws UsageError naming the first option that is not allowed.
RunOptions ReadRunOptions(const RunOptionTexts& texts, const WholeSetting<int>& jobs);

// The merge subcommand: the partial results of all shards of one job set, combined into the
// output the unsharded run would have written.
struct MergeOptions {
  std::vector<std::string> files;  // one partial result per shard, in any order
  std::string format = ct::report::kOutputFormatSetting.StandardText();
  std::optional<std::string> output;  // none: standard output
};

// Declares "merge FILES [--format F] [--output PATH]" on app, reading into options; the
// returned subcommand tells whether merge was asked for.
CLI::App* AddMergeCommand(CLI::App& app, MergeOptions& options);

// The replay subcommand: a folder that --provenance wrote, run again.
struct ReplayOptions {
  std::string folder;
};
CLI::App* AddReplayCommand(CLI::App& app, ReplayOptions& options, std::string_view program);

// Declares --version, which prints "<program> <version>".
void AddVersionFlag(CLI::App& app, std::string_view program);

// The frame of main(): installs the handlers of SIGINT and SIGTERM, makes a closed pipe an
// error instead of a silent death, parses the command line and runs body. The exit status:
//   0    success: every result written in full
//   1    a result could not be written (WriteError: full disk, I/O error, closed output),
//        or any other failure; one line on standard error
//   2    a usage error, in the command line or found by body (bad option values, bad merge
//        input, an output that cannot be created); one line on standard error
//   130, 143  stopped by SIGINT or SIGTERM (128 + the signal); one line on standard error
//   141  standard output's reader went away (128 + SIGPIPE); nothing printed
// --help and --version print as usual and exit with 0.
int RunTool(std::string_view program, CLI::App& app, int argc, char** argv,
            const std::function<void()>& body);

}  // namespace ct::cli
