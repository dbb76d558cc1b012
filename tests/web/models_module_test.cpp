// The browser module's entry points, natively: each reply carries exactly the values of the
// models' own whole-job loops for the same seed and settings, seeds pass as decimal strings
// without losing a bit, and every input that is not allowed gets an error naming it.
#include "web/models_module.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/job_seed.h"
#include "common/random_source.h"
#include "organisation/model/clarvel_job.h"
#include "perception/batch/batch_job.h"
#include "web/module_inputs.h"

namespace ct::web {
namespace {

using nlohmann::json;

// Above 2^63, and not a number JavaScript can hold exactly.
constexpr std::uint64_t kBigSeed = 18446744073709551557ull;
constexpr const char* kBigSeedText = "18446744073709551557";

json Reply(const char* text) {
  return json::parse(text);
}

TEST(ModuleInputs, ReadsSeedsOfAllSixtyFourBitsAndNothingElse) {
  EXPECT_EQ(ParseSeed("0"), 0u);
  EXPECT_EQ(ParseSeed("2024"), 2024u);
  EXPECT_EQ(ParseSeed("18446744073709551615"), 18446744073709551615ull);
  EXPECT_EQ(ParseSeed("9007199254740993"), 9007199254740993ull);
  for (const char* bad :
       {"", "18446744073709551616", "-1", "+1", " 1", "1 ", "12a", "1.0", "1e3", "0x10"})
    EXPECT_FALSE(ParseSeed(bad).has_value()) << '"' << bad << '"';
}

TEST(ModuleInputs, ReadsShapesAndDistributionsByTheToolsNames) {
  EXPECT_EQ(ParseShape("pyramid"), ct::organisation::Shape::Pyramid);
  EXPECT_EQ(ParseShape("rectangle"), ct::organisation::Shape::Rectangle);
  EXPECT_FALSE(ParseShape("Pyramid").has_value());
  EXPECT_EQ(ParseDistribution("bell"), ct::perception::PopulationDistribution::Bell);
  EXPECT_EQ(ParseDistribution("skew"), ct::perception::PopulationDistribution::Skew);
  EXPECT_EQ(ParseDistribution("bimodal"), ct::perception::PopulationDistribution::Bimodal);
  EXPECT_FALSE(ParseDistribution("").has_value());
}

TEST(ModuleJobSeed, IsTheToolsJobSeedInFullPrecision) {
  const json reply = Reply(ct_job_seed(kBigSeedText, 3, 7));
  EXPECT_EQ(reply.at("job_seed").get<std::string>(), std::to_string(ct::JobSeed(kBigSeed, 3, 7)));
}

TEST(ModuleClarvelJob, RepliesWithTheValuesOfTheModelsOwnJob) {
  const ct::organisation::OrganisationSettings settings{ct::organisation::Shape::Rectangle, 2.01,
                                                        0.3};
  const json reply = Reply(ct_clarvel_job("rectangle", 2.01, 0.3, kBigSeedText));

  auto org = std::make_unique<ct::organisation::Organisation>();
  ct::RandomSource source(kBigSeed);
  ct::organisation::RunClarvelJob(*org, settings, source);

  ASSERT_FALSE(reply.contains("error")) << reply.dump();
  EXPECT_EQ(reply.at("periods").get<int>(), org->PeriodNo);
  ASSERT_EQ(reply.at("women").size(), 8u);
  ASSERT_EQ(reply.at("mean_score").size(), 8u);
  for (int level = 1; level <= 8; ++level) {
    EXPECT_EQ(reply.at("women").at(level - 1).get<int>(), org->FemaleCount[level]) << level;
    EXPECT_EQ(reply.at("mean_score").at(level - 1).get<double>(), org->MeanScore[level]) << level;
  }
}

TEST(ModuleTamsel2Job, RepliesWithTheValuesOfTheModelsOwnJob) {
  const json reply = Reply(ct_tamsel2_job(0.2, "bimodal", 40, kBigSeedText));

  auto state = std::make_unique<ct::perception::batch::BatchJobState>();
  ct::RandomSource source(kBigSeed);
  ct::perception::batch::RunBatchJob(*state, {0.2, ct::perception::PopulationDistribution::Bimodal},
                                     40, source);

  ASSERT_FALSE(reply.contains("error")) << reply.dump();
  for (const char* name : {"M", "Pd", "Var", "valid_runs"})
    ASSERT_EQ(reply.at(name).size(), 10u) << name;
  std::size_t cell = 0;
  for (int group = 1; group <= 2; ++group) {
    for (int period = 1; period <= 5; ++period, ++cell) {
      EXPECT_EQ(reply.at("M").at(cell).get<double>(), state->TotalM[group][period]);
      EXPECT_EQ(reply.at("Pd").at(cell).get<double>(), state->TotalPd[group][period]);
      EXPECT_EQ(reply.at("Var").at(cell).get<double>(), state->TotalVar[group][period]);
      EXPECT_EQ(reply.at("valid_runs").at(cell).get<int>(), state->ValidRuns[group][period]);
    }
  }
}

// The module keeps one scratch state per model across calls: a job must not depend on the
// jobs before it.
TEST(ModuleJobs, AJobRepliesTheSameAfterOtherJobs) {
  const std::string clarvel = ct_clarvel_job("pyramid", 4.58, 0.15, "11");
  const std::string tamsel2 = ct_tamsel2_job(0.05, "skew", 30, "11");
  ct_clarvel_job("rectangle", 0.0, 0.6, "12");
  ct_tamsel2_job(0.4, "bell", 7, "12");
  EXPECT_EQ(ct_clarvel_job("pyramid", 4.58, 0.15, "11"), clarvel);
  EXPECT_EQ(ct_tamsel2_job(0.05, "skew", 30, "11"), tamsel2);
}

struct BadCall {
  const char* name;
  std::string (*call)();
  const char* input;  // the error names it
};

class ModuleBadInput : public ::testing::TestWithParam<BadCall> {};

TEST_P(ModuleBadInput, GetsAnErrorNamingTheInput) {
  const json reply = json::parse(GetParam().call());
  ASSERT_TRUE(reply.contains("error")) << reply.dump();
  EXPECT_EQ(reply.size(), 1u);
  EXPECT_EQ(reply.at("error").get<std::string>().rfind(GetParam().input, 0), 0u) << reply.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ModuleBadInput,
    ::testing::Values(
        BadCall{"unknownShape", [] { return std::string(ct_clarvel_job("cone", 2.01, 0.15, "1")); },
                "shape"},
        BadCall{"noShape", [] { return std::string(ct_clarvel_job(nullptr, 2.01, 0.15, "1")); },
                "shape"},
        BadCall{"negativeBias",
                [] { return std::string(ct_clarvel_job("pyramid", -0.5, 0.15, "1")); }, "bias"},
        BadCall{"infiniteBias",
                [] { return std::string(ct_clarvel_job("pyramid", 1e308 * 10, 0.15, "1")); },
                "bias"},
        BadCall{"nobodyLeaves",
                [] { return std::string(ct_clarvel_job("pyramid", 2.01, 0.0, "1")); },
                "leaveChance"},
        BadCall{"everyoneLeaves",
                [] { return std::string(ct_clarvel_job("pyramid", 2.01, 1.0, "1")); },
                "leaveChance"},
        BadCall{"clarvelSeedTooBig",
                [] {
                  return std::string(ct_clarvel_job("pyramid", 2.01, 0.15, "18446744073709551616"));
                },
                "seed"},
        BadCall{"rateNotOffered", [] { return std::string(ct_tamsel2_job(0.15, "bell", 10, "1")); },
                "outgroupRate"},
        BadCall{"unknownDistribution",
                [] { return std::string(ct_tamsel2_job(0.1, "flat", 10, "1")); }, "distribution"},
        BadCall{"noRuns", [] { return std::string(ct_tamsel2_job(0.1, "bell", 0, "1")); }, "runs"},
        BadCall{"tamsel2SeedNegative",
                [] { return std::string(ct_tamsel2_job(0.1, "bell", 10, "-3")); }, "seed"},
        BadCall{"batchSeedNotDigits", [] { return std::string(ct_job_seed("4x", 0, 0)); },
                "batchSeed"},
        BadCall{"negativeCombination", [] { return std::string(ct_job_seed("4", -1, 0)); },
                "combination"},
        BadCall{"negativeJob", [] { return std::string(ct_job_seed("4", 0, -1)); }, "job"}),
    [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ct::web
