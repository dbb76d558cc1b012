// The run options both tools share, declared on a command line and read back: what they
// default to, and which combinations are refused, naming the first option at fault (an
// option given an empty value among them); and the shards they name.
#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include "cli/common/job_pool.h"
#include "cli/common/option_values.h"
#include "cli/common/options.h"
#include "common/job_set_settings.h"

namespace {

using namespace ct::cli;

constexpr ct::WholeSetting<int> kJobs = ct::kJobsSetting.WithStandard(20);

// The words of a command line parted by spaces; two quotes stand for an empty word.
RunOptions Read(const std::string& commandLine) {
  std::vector<std::string> words;
  std::istringstream in(commandLine);
  for (std::string word; in >> word;)
    words.push_back(word == "''" ? "" : word);
  CLI::App app;
  RunOptionTexts texts;
  AddRunOptions(app, texts, kJobs, "the twins", "x:1");
  std::reverse(words.begin(), words.end());  // CLI11 takes them last first
  app.parse(words);
  return ReadRunOptions(texts, kJobs);
}

TEST(RunOptions, DefaultsWhenNothingIsGiven) {
  const RunOptions options = Read("");
  EXPECT_EQ(options.jobs, 20);
  EXPECT_EQ(options.threads, AllCores());
  EXPECT_FALSE(options.sharded);
  EXPECT_EQ(options.shard.index, 1);  // the whole job set
  EXPECT_EQ(options.shard.count, 1);
  EXPECT_EQ(options.format, OutputFormat::Table);
  EXPECT_FALSE(options.output) << "standard output";
  EXPECT_FALSE(options.compared);
  EXPECT_TRUE(options.ReportsSeed());
}

TEST(RunOptions, ReadsEveryOption) {
  const RunOptions options = Read(
      "--jobs 5 --seed 18446744073709551615 --threads 3 --format csv --output r.txt --compare");
  EXPECT_EQ(options.jobs, 5);
  EXPECT_TRUE(options.compared);
  EXPECT_EQ(options.seed, 18446744073709551615ull);
  EXPECT_EQ(options.threads, 3);
  EXPECT_EQ(options.format, OutputFormat::Csv);
  EXPECT_EQ(options.output, "r.txt");
  EXPECT_FALSE(options.ReportsSeed());  // the seed stands in the CSV
}

TEST(RunOptions, AShardWithItsSeedWritesAPartialResult) {
  const RunOptions options = Read("--shard 2/3 --seed 7");
  EXPECT_TRUE(options.sharded);
  EXPECT_EQ(options.shard.index, 2);
  EXPECT_EQ(options.shard.count, 3);
  EXPECT_EQ(options.seed, 7u);
  EXPECT_FALSE(options.ReportsSeed());
}

TEST(RunOptions, AShardTakesJsonItsPartialResultsForm) {
  const RunOptions options = Read("--shard 1/2 --seed 7 --format json");
  EXPECT_TRUE(options.sharded);
  EXPECT_EQ(options.format, OutputFormat::Json);
}

TEST(RunOptions, RefusesNamingTheFirstOptionAtFault) {
  struct Case {
    const char* commandLine;
    const char* messageStart;
  };
  const Case cases[] = {
      {"--shard 1/2", "--shard: needs --seed"},
      {"--shard 1/2 --seed 1 --format csv", "--format: not allowed with --shard"},
      {"--shard 1/2 --seed 1 --format table", "--format: not allowed with --shard"},
      {"--shard 1/2 --format xml", "--shard: needs --seed"},
      {"--shard 3/2 --seed 1", "--shard: '3/2'"},
      {"--jobs 0 --threads 0 --format xml", "--jobs: '0'"},
      {"--threads 0 --format xml", "--threads: '0'"},
      {"--format xml --seed x", "--format: 'xml'"},
      {"--seed -1", "--seed: '-1'"},
      {"--seed ''", "--seed: ''"},
      {"--threads ''", "--threads: ''"},
      {"--shard '' --seed 1", "--shard: ''"},
      {"--format ''", "--format: ''"},
      {"--jobs ''", "--jobs: ''"},
      {"--shard 1/2 --seed 1 --format ''", "--format: not allowed with --shard as ''"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.commandLine);
      ADD_FAILURE() << c.commandLine << ": accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.messageStart, 0), 0u)
          << c.commandLine << ": " << error.what();
    }
  }
}

TEST(Shard, ReadsKOverNAndSplitsTheJobs) {
  const Shard shard = ParseShard("2/3");
  EXPECT_EQ(shard.index, 2);
  EXPECT_EQ(shard.count, 3);
  std::vector<int> runs;
  for (int job = 0; job < 8; ++job) {
    if (shard.Runs(job)) runs.push_back(job);
  }
  EXPECT_EQ(runs, (std::vector<int>{1, 4, 7}));
  for (const char* bad : {"3/2", "0/2", "1/0", "2", "1/2/3", "a/b", "-1/2", "1/", "", "+1/2",
                          "1/4294967297", "2147483648/2147483648"})
    EXPECT_THROW(ParseShard(bad), UsageError) << bad;
  EXPECT_EQ(ParseShard("2147483647/2147483647").count, 2147483647);
}

// A shard's slots count exactly the jobs it runs, in job order, for every small job set.
TEST(Shard, ItsSlotsAreTheJobsItRuns) {
  for (int count = 1; count <= 5; ++count) {
    for (int index = 1; index <= count; ++index) {
      const Shard shard{index, count};
      for (int jobs = 0; jobs <= 11; ++jobs) {
        std::vector<int> runs;
        std::vector<int> slots;
        for (int job = 0; job < jobs; ++job) {
          if (shard.Runs(job)) runs.push_back(job);
        }
        for (int slot = 0; slot < shard.JobCount(jobs); ++slot)
          slots.push_back(shard.Job(slot));
        EXPECT_EQ(slots, runs) << index << "/" << count << " of " << jobs << " jobs";
      }
    }
  }
}

// main's frame: exit status 2 for a usage error in the command line or in the run, 1 for any
// other failure, 0 otherwise.
TEST(RunTool, ExitStatusSaysWhatWentWrong) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::function<void()> body;
    int exitCode;
  };
  const Case cases[] = {
      {"Success", {"tool"}, [] {}, 0},
      {"UnknownOption", {"tool", "--speed"}, [] {}, kUsageExitCode},
      {"UsageErrorInTheRun", {"tool"}, [] { throw UsageError("--jobs: no"); }, kUsageExitCode},
      {"OtherFailure", {"tool"}, [] { throw std::runtime_error("lost"); }, 1},
  };
  for (const Case& c : cases) {
    CLI::App app;
    std::vector<std::string> words = c.arguments;
    std::vector<char*> argv;
    for (std::string& word : words)
      argv.push_back(word.data());
    EXPECT_EQ(RunTool("tool", app, static_cast<int>(argv.size()), argv.data(), c.body), c.exitCode)
        << c.name;
  }
}

}  // namespace
