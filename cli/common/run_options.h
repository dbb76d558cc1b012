// The options of a batch run that both tools take besides their own settings: the jobs
// per combination, the batch seed, the worker threads, the shard, the output format and
// the result file. They are declared on the tool's command line as text and checked
// together, so that both tools refuse the same things with the same messages.
#pragma once

#include <cstdint>
#include <string>

#include "cli/common/output_format.h"
#include "cli/common/shard.h"

namespace CLI {
class App;
}

namespace ct::cli {

// The run options as typed; empty where not given.
struct RunOptionTexts {
  std::string jobs;
  std::string seed;
  std::string threads;
  std::string shard;
  std::string format;
  std::string output;
};

struct RunOptions {
  int jobs = 1;
  std::uint64_t seed = 0;
  int threads = 1;
  bool sharded = false;  // --shard given: write this shard's partial result
  Shard shard;
  OutputFormat format = OutputFormat::Table;
  std::string output;  // empty: standard output

  // A table of a whole batch also names its seed on standard error.
  bool ReportsSeed() const { return format == OutputFormat::Table && !sharded; }
};

// Declares --jobs (shown with defaultJobs), --seed, --threads, --shard, --format and
// --output on app, in that order, reading into texts.
void AddRunOptions(CLI::App& app, RunOptionTexts& texts, const std::string& defaultJobs);

// Checks the texts in the order above: a shard needs --seed, so that every shard draws
// from the same seed, and takes no --format, since it writes a partial result. Without
// --seed the seed comes from the clock; without --threads every core works. Throws
// UsageError naming the first option that is not allowed.
RunOptions ReadRunOptions(const RunOptionTexts& texts);

}  // namespace ct::cli
