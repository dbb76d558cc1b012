// The result file that appears whole or not at all.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "cli/common/option_values.h"
#include "cli/common/output.h"
#include "tests/cli/tool_run.h"

namespace {

using namespace ct::cli;

// Each inner block bounds the life of one AtomicOutput, so its destruction is checked once without
// and once with a Commit.
TEST(AtomicOutput, ReplacesTheFileOnlyOnCommit) {
  const std::string folder = ct::cli::testing::FreshFolder("atomic");
  const std::string path = folder + "/result.txt";
  std::ofstream(path) << "old\n";
  {
    AtomicOutput output("--output", path);
    EXPECT_EQ(ct::cli::testing::ReadFile(path), "old\n");  // untouched while jobs run
  }
  EXPECT_EQ(ct::cli::testing::ReadFile(path), "old\n");  // abandoned: nothing changed
  {
    AtomicOutput output("--output", path);
    output.Commit("new\n");
  }
  EXPECT_EQ(ct::cli::testing::ReadFile(path), "new\n");
  // Counts the folder's entries: after one abandoned and one committed output, only the result
  // itself may remain, with no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
  // The refusal has to come from the constructor, before there is anything to commit.
  EXPECT_THROW(AtomicOutput("--output", folder + "/missing/result.txt"), UsageError);
  EXPECT_THROW(AtomicOutput("--output", std::string()), UsageError) << "a path given empty";
}

}  // namespace
