// Ctrl-C and kill while a tool works: SIGINT and SIGTERM during a run's jobs, or during a
// merge, remove the temporary files in flight, leave the existing result files as they
// were, print one line and exit with 130 and 143; a second Ctrl-C right after the first
// ends it as cleanly. The jobs here would run for minutes, so a tool that only stopped
// between jobs, or not at all, would not end within the time the tests await.
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/tool_run.h"
#include "tests/cli/tools_under_test.h"

namespace {

using namespace ct::cli::testing;
using namespace std::chrono_literals;

int TemporaryFiles(const std::string& folder) {
  int count = 0;
  for (const std::string& name : FilesIn(folder))
    count += name.find(".partial-") != std::string::npos;
  return count;
}

struct InterruptCase {
  std::string name;
  const Tool* tool;
  Args longJobs;  // jobs that run on well after the signal
  bool series;
  std::vector<int> signals;
  int exitCode;
  std::string line;
};

void PrintTo(const InterruptCase& c, std::ostream* os) {
  *os << c.name;
}

const Args kLongClarvelJobs{"--turnover", "1e-7", "--max-periods", "100000000", "--jobs", "4"};
// A series holds every period of every job, so its jobs must end within memory: about 100,000
// periods each (a second or so), 0.4 GB of series for the four.
const Args kLongClarvelSeriesJobs{"--turnover", "8e-5", "--jobs", "4"};
const Args kLongTamselJobs{"--runs", "10000000", "--jobs", "4"};

class InterruptedRun : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(InterruptedRun, RemovesTemporaryFilesKeepsOldResultsAndExitsWith128PlusTheSignal) {
  const InterruptCase& c = GetParam();
  const std::string folder = FreshFolder("interrupt-" + c.name);
  const std::string result = folder + "/result.json";
  const std::string series = folder + "/series.csv";
  std::ofstream(result) << "older result\n";
  Args arguments =
      Join(c.longJobs, {"--seed", "1", "--threads", "2", "--format", "json", "--output", result});
  if (c.series) {
    std::ofstream(series) << "older series\n";
    arguments = Join(arguments, {"--series", series});
  }
  RunningTool tool(c.tool->executable, arguments);
  const int inFlight = c.series ? 2 : 1;
  ASSERT_TRUE(Await([&] { return TemporaryFiles(folder) == inFlight; })) << tool.ErrorsSoFar();
  for (const int signal : c.signals)
    tool.Signal(signal);
  const std::optional<ToolRun> run = tool.WaitFor(60s);
  ASSERT_TRUE(run.has_value()) << "still running after the signal";
  EXPECT_EQ(run->signal, 0);
  EXPECT_EQ(run->exitCode, c.exitCode);
  EXPECT_EQ(run->err, c.tool->name + "-cli: " + c.line + "\n");
  EXPECT_EQ(run->out, "");
  EXPECT_EQ(TemporaryFiles(folder), 0);
  EXPECT_EQ(ReadFile(result), "older result\n");
  if (c.series) {
    EXPECT_EQ(ReadFile(series), "older series\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedRun,
                         ::testing::Values(InterruptCase{"ClarvelCtrlC",
                                                         &kClarvel,
                                                         kLongClarvelSeriesJobs,
                                                         true,
                                                         {SIGINT},
                                                         130,
                                                         "interrupted by SIGINT"},
                                           InterruptCase{"ClarvelKill",
                                                         &kClarvel,
                                                         kLongClarvelJobs,
                                                         false,
                                                         {SIGTERM},
                                                         143,
                                                         "interrupted by SIGTERM"},
                                           InterruptCase{"ClarvelCtrlCTwice",
                                                         &kClarvel,
                                                         kLongClarvelSeriesJobs,
                                                         true,
                                                         {SIGINT, SIGINT},
                                                         130,
                                                         "interrupted by SIGINT"},
                                           InterruptCase{"TamselCtrlC",
                                                         &kTamsel,
                                                         kLongTamselJobs,
                                                         false,
                                                         {SIGINT},
                                                         130,
                                                         "interrupted by SIGINT"},
                                           InterruptCase{"TamselKill",
                                                         &kTamsel,
                                                         kLongTamselJobs,
                                                         false,
                                                         {SIGTERM},
                                                         143,
                                                         "interrupted by SIGTERM"}),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) {
                           return info.param.name;
                         });

// A merge opens its output before it reads the shards; here it waits for a shard that comes
// through a FIFO nobody writes to, its temporary file in flight.
TEST(InterruptedMerge, RemovesItsTemporaryFileAndKeepsTheOldResult) {
  for (const int signal : {SIGINT, SIGTERM}) {
    const std::string folder = FreshFolder("interrupt-merge");
    ASSERT_EQ(
        RunTool(kClarvel.executable, Join(kClarvel.smallJobSet, {"--seed", "1", "--shard", "1/2",
                                                                 "--output", folder + "/part1"}))
            .exitCode,
        0);
    const std::string fifo = folder + "/part2";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string result = folder + "/merged.json";
    std::ofstream(result) << "older result\n";
    RunningTool merge(kClarvel.executable,
                      {"merge", folder + "/part1", fifo, "--format", "json", "--output", result});
    ASSERT_TRUE(Await([&] { return TemporaryFiles(folder) == 1; })) << merge.ErrorsSoFar();
    merge.Signal(signal);
    const std::optional<ToolRun> run = merge.WaitFor(60s);
    ASSERT_TRUE(run.has_value()) << "still waiting for the shard after the signal";
    EXPECT_EQ(run->exitCode, 128 + signal);
    EXPECT_EQ(run->err, std::string("clarvel-cli: interrupted by ") +
                            (signal == SIGINT ? "SIGINT" : "SIGTERM") + "\n");
    EXPECT_EQ(TemporaryFiles(folder), 0);
    EXPECT_EQ(ReadFile(result), "older result\n");
  }
}

}  // namespace
