// A result that cannot be written is never reported as success: standard output on a full
// device fails with exit status 1 and one line naming standard output and the reason, an
// older series file stays as it was and no temporary file is left; a reader that has gone
// (`clarvel-cli | head -1` after head has ended) stops the tool quietly with 141.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/tool_run.h"
#include "tests/cli/tools_under_test.h"

namespace {

using namespace ct::cli::testing;

// Standard error's lines other than the seed line a table's run writes there.
std::vector<std::string> ErrorLines(const std::string& err) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < err.size()) {
    const std::size_t end = err.find('\n', start);
    const std::string line = err.substr(start, end - start);
    if (line.find(": seed ") == std::string::npos) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

struct WriteCase {
  std::string name;
  const Tool* tool;
  Args arguments;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class StandardOutputTest : public ::testing::TestWithParam<WriteCase> {
 protected:
  Args Arguments() const {
    return Join(Join(GetParam().tool->smallJobSet, {"--seed", "4"}), GetParam().arguments);
  }
};

TEST_P(StandardOutputTest, AFullDeviceIsAnErrorNamingStandardOutput) {
  RunningTool tool(GetParam().tool->executable, Arguments(), StandardOutput::DeviceFull);
  const ToolRun run = tool.Wait();
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> lines = ErrorLines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_NE(lines[0].find("cannot write standard output: No space left on device"),
            std::string::npos)
      << lines[0];
}

TEST_P(StandardOutputTest, AReaderThatHasGoneStopsTheToolQuietly) {
  RunningTool tool(GetParam().tool->executable, Arguments(), StandardOutput::ClosedPipe);
  const ToolRun run = tool.Wait();
  EXPECT_EQ(run.signal, 0) << "the tool ends by itself, its temporary files removed";
  EXPECT_EQ(run.exitCode, 141);
  EXPECT_TRUE(ErrorLines(run.err).empty()) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardOutputTest,
    ::testing::Values(WriteCase{"ClarvelTable", &kClarvel, {}},
                      WriteCase{"ClarvelJson", &kClarvel, {"--format", "json"}},
                      WriteCase{"ClarvelCsv", &kClarvel, {"--format", "csv"}},
                      WriteCase{"ClarvelShard", &kClarvel, {"--shard", "1/2"}},
                      WriteCase{"TamselTable", &kTamsel, {}},
                      WriteCase{"TamselJson", &kTamsel, {"--format", "json"}},
                      WriteCase{"TamselCsv", &kTamsel, {"--format", "csv"}}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// The series is written only once the report has been: a report lost on its way out takes
// the series with it, and an older series file stays as it was.
TEST(ClarvelSeriesWithLostReport, LeavesTheOlderSeriesAndNoTemporaryFile) {
  for (const StandardOutput output : {StandardOutput::DeviceFull, StandardOutput::ClosedPipe}) {
    const std::string folder = FreshFolder("series-lost");
    const std::string series = folder + "/series.csv";
    std::ofstream(series) << "older series\n";
    RunningTool tool(kClarvel.executable,
                     Join(kClarvel.smallJobSet, {"--seed", "4", "--series", series}), output);
    const ToolRun run = tool.Wait();
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(ReadFile(series), "older series\n");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"series.csv"});
  }
}

TEST(MergeToAFullDevice, IsAnErrorNamingStandardOutput) {
  const std::string folder = FreshFolder("merge-full");
  for (const std::string k : {"1", "2"}) {
    ASSERT_EQ(
        RunTool(kTamsel.executable, Join(kTamsel.smallJobSet, {"--seed", "2", "--shard", k + "/2",
                                                               "--output", folder + "/part" + k}))
            .exitCode,
        0);
  }
  for (const std::string format : {"table", "json"}) {
    RunningTool merge(kTamsel.executable,
                      {"merge", folder + "/part1", folder + "/part2", "--format", format},
                      StandardOutput::DeviceFull);
    const ToolRun run = merge.Wait();
    EXPECT_EQ(run.exitCode, 1) << format;
    ASSERT_EQ(ErrorLines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
  }
}

}  // namespace
