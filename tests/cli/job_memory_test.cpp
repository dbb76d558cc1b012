// Job sets too large for the memory at hand are refused before any job runs, in one line that
// says what they would hold, what there is and the most jobs per combination that fit; the
// memory a job takes adds its twin's, its shard record's, its series' periods and a front end's
// table. On a tool of round numbers and a memory given, so every figure can be checked by hand.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/common/job_memory.h"

namespace {

using namespace ct::cli;

struct RoundTool {
  struct Settings {
    double periods = 10;
  };
  static constexpr ct::WholeSetting<int> kJobs = ct::kJobsSetting;
  static double ExpectedPeriods(const Settings& settings) { return settings.periods; }
};

constexpr MemoryOfAJob kRoundJob{.result = 100, .twin = 50, .shardRecord = 200, .seriesPeriod = 1000};

JobSet<RoundTool::Settings> Jobs(int jobs, int combinations) {
  JobSet<RoundTool::Settings> jobSet;
  jobSet.combinations.resize(static_cast<std::size_t>(combinations));
  jobSet.run.jobs = jobs;
  return jobSet;
}

std::optional<std::string> Refusal(const JobSet<RoundTool::Settings>& jobSet, bool series,
                                   const FrontEndMemory& frontEnd, std::uint64_t available) {
  try {
    RefuseJobsBeyondMemory<RoundTool>(jobSet, series, frontEnd, available, kRoundJob);
    return std::nullopt;
  } catch (const UsageError& error) {
    return error.what();
  }
}

TEST(JobMemory, RefusesWhatWouldNotFitSayingTheMostThatWould) {
  auto compared = Jobs(1000, 2);
  compared.run.compared = true;
  auto sharded = Jobs(1000, 1);
  sharded.run.sharded = true;
  sharded.run.shard = {1, 4};  // 250 of the jobs
  const struct {
    const char* name;
    JobSet<RoundTool::Settings> jobSet;
    bool series;
    FrontEndMemory frontEnd;
    std::uint64_t available;
    std::optional<std::string> line;
  } cases[] = {
      {"FitsExactly", Jobs(1000, 2), false, {}, 200'000, std::nullopt},
      {"OneByteShort",
       Jobs(1000, 2),
       false,
       {},
       199'999,
       "--jobs: '1000' is too many for the memory here: 2 combinations of 1000 jobs would hold "
       "about 200 KB in their results, and 200 KB is available; allowed: at most 999 jobs per "
       "combination here, or fewer combinations"},
      {"Twins",
       compared,
       false,
       {},
       150'000,
       "--jobs: '1000' is too many for the memory here: 2 combinations of 1000 jobs would hold "
       "about 300 KB in their results, and 150 KB is available; allowed: at most 500 jobs per "
       "combination here, or fewer combinations"},
      {"Shard",
       sharded,
       false,
       {},
       50'000,
       "--jobs: '1000' is too many for the memory here: 1 combination of 1000 jobs (250 in this "
       "shard) would hold about 75 KB in their results, and 50 KB is available; allowed: at most "
       "664 jobs per combination here, or more shards"},
      {"Series",
       Jobs(1000, 1),
       true,
       {},
       5'000'000,
       "--jobs: '1000' is too many for the memory here: 1 combination of 1000 jobs would hold "
       "about 10 MB in their results and series, and 5.0 MB is available; allowed: at most 495 "
       "jobs per combination here"},
      {"FrontEndTable",
       Jobs(1000, 1),
       false,
       {900, " and the jobs' table", "; the report needs less"},
       500'000,
       "--jobs: '1000' is too many for the memory here: 1 combination of 1000 jobs would hold "
       "about 1.0 MB in their results and the jobs' table, and 500 KB is available; allowed: at "
       "most 500 jobs per combination here; the report needs less"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Refusal(c.jobSet, c.series, c.frontEnd, c.available), c.line) << c.name;
}

TEST(JobMemory, SizesReadAsPeopleSayThem) {
  EXPECT_EQ(MemoryText(512), "512 bytes");
  EXPECT_EQ(MemoryText(1500), "1.5 KB");
  EXPECT_EQ(MemoryText(64'000'000), "64 MB");
  EXPECT_EQ(MemoryText(1.44e12), "1.4 TB");
}

// The machine's memory is read, and is some.
TEST(JobMemory, TheMachineHasSomeMemoryAvailable) {
  const auto available = AvailableMemory();
  ASSERT_TRUE(available.has_value());
  EXPECT_GT(*available, 1'000'000u);
}

}  // namespace
