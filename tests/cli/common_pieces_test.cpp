// The shared pieces of the command-line tools on their own: statistics, shards, seeds and
// atomic output.
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "cli/common/atomic_output.h"
#include "cli/common/job_seed.h"
#include "cli/common/shard.h"
#include "cli/common/statistics.h"
#include "cli/common/usage_error.h"
#include "tests/cli/tool_run.h"

namespace {

using namespace ct::cli;

TEST(Summarize, MeanSampleSdMinAndMax) {
  const std::vector<double> values{2, 4, 4, 4, 5, 5, 7, 9};  // squares about 5 sum to 32
  const Summary s = Summarize(values);
  EXPECT_DOUBLE_EQ(s.mean, 5.0);
  // The divisor is n - 1, here 7 for eight values, so dividing by n would fail this check.
  EXPECT_DOUBLE_EQ(s.sd, std::sqrt(32.0 / 7.0));
  EXPECT_EQ(s.min, 2.0);
  EXPECT_EQ(s.max, 9.0);
  // With one value n - 1 is zero, so the sd is expected to be 0 rather than the result of 0 / 0.
  const Summary single = Summarize(std::vector<double>{3.5});
  EXPECT_EQ(single.mean, 3.5);
  EXPECT_EQ(single.sd, 0.0);
}

TEST(Shard, ReadsKOverNAndSplitsTheJobs) {
  const Shard shard = ParseShard("2/3");
  EXPECT_EQ(shard.index, 2);
  EXPECT_EQ(shard.count, 3);
  std::vector<int> runs;
  for (int job = 0; job < 8; ++job) {
    if (shard.Runs(job)) runs.push_back(job);
  }
  // Shard indices count from 1 but jobs from 0, so shard 2 of 3 takes the jobs whose remainder by
  // 3 is 1.
  EXPECT_EQ(runs, (std::vector<int>{1, 4, 7}));
  for (const char* bad : {"3/2", "0/2", "1/0", "2", "1/2/3", "a/b", "-1/2", "1/", ""})
    EXPECT_THROW(ParseShard(bad), UsageError) << bad;
}

TEST(JobSeed, DiffersByCombinationAndJob) {
  // Swapping combination and job must change the seed; a plain sum of the two would give 1 both
  // times.
  EXPECT_NE(JobSeed(1, 0, 1), JobSeed(1, 1, 0));
  EXPECT_NE(JobSeed(1, 0, 0), JobSeed(2, 0, 0));
  EXPECT_EQ(JobSeed(9, 2, 3), JobSeed(9, 2, 3));
}

TEST(AtomicOutput, ReplacesTheFileOnlyOnCommit) {
  const std::string folder = ct::cli::testing::FreshFolder("atomic");
  const std::string path = folder + "/result.txt";
  std::ofstream(path) << "old\n";
  {
    // Leaving this block destroys the output without a Commit, which has to leave the old contents
    // in place.
    AtomicOutput output("--output", path);
    EXPECT_EQ(ct::cli::testing::ReadFile(path), "old\n");  // untouched while jobs run
  }
  EXPECT_EQ(ct::cli::testing::ReadFile(path), "old\n");  // abandoned: nothing changed
  {
    AtomicOutput output("--output", path);
    output.Commit("new\n");
  }
  EXPECT_EQ(ct::cli::testing::ReadFile(path), "new\n");
  // Only result.txt may remain, so neither the abandoned nor the committed output leaves an extra
  // file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
  // A missing folder is reported by the constructor, before there is anything to commit.
  EXPECT_THROW(AtomicOutput("--output", folder + "/missing/result.txt"), UsageError);
}

}  // namespace
