// The browser module's entry points, natively: each reply is exactly the record the tools
// write for the same job, seeds pass as decimal strings without losing a bit, every input is
// read through its setting's table, and every input that is not allowed gets the one line
// that refuses it.
#include "web/modules/models_module.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/job_seed.h"
#include "common/no_observer.h"
#include "common/random_source.h"
#include "organisation/job_set/clarvel_job_set.h"
#include "organisation/model/clarvel_job.h"
#include "perception/job_set/tamsel_job_set.h"
#include "perception/model/tamsel2_job.h"

namespace ct::web {
namespace {

using nlohmann::json;

// Above 2^63, and not a number JavaScript can hold exactly.
constexpr std::uint64_t kBigSeed = 18446744073709551557ull;
// The digits must stay those of kBigSeed, since tests pass this text to the module and the number
// to the model. The value is 2^64 - 59; doubles of that size lie 2048 apart, so a seed that went
// through one would come back as another number.
constexpr const char* kBigSeedText = "18446744073709551557";

// Text that is not valid JSON makes parse throw, which fails the calling test. The returned value
// owns its data and no longer depends on the reply's text.
json Reply(const char* text) {
  return json::parse(text);
}

// A job of each model, its settings as the page hands them over: texts by field, a field given
// as none left out.
std::string Clarvel(const char* shape, const char* bias, const char* turnover,
                    const char* maxPeriods, const char* seed) {
  // Starting from an object matters when each field is null: the settings are then sent as {},
  // where a default json value would be dumped as null.
  json settings = json::object();
  const std::pair<const char*, const char*> fields[] = {
      {"shape", shape}, {"bias", bias}, {"turnover", turnover}, {"max_periods", maxPeriods}};
  for (const auto& [field, text] : fields) {
    // Only a null pointer leaves the field out. An empty text is still sent, which is how the
    // emptyShape case reaches the module's check.
    if (text != nullptr) settings[field] = text;
  }
  // By default dump throws on bytes that are not UTF-8; with replace it puts U+FFFD in their
  // place, so such a text still reaches the module. The reply is returned as a std::string, so a
  // test can keep it while it makes further calls.
  return ct_job("clarvel", settings.dump(-1, ' ', false, json::error_handler_t::replace).c_str(),
                seed);
}

// Builds its settings as Clarvel does: null leaves a field out, an empty text is sent. The notUtf8
// case passes the byte \xff through here and depends on the replace handler.
std::string Tamsel2(const char* rate, const char* dist, const char* runs, const char* seed) {
  json settings = json::object();
  const std::pair<const char*, const char*> fields[] = {
      {"rate", rate}, {"dist", dist}, {"runs", runs}};
  for (const auto& [field, text] : fields) {
    if (text != nullptr) settings[field] = text;
  }
  return ct_job("tamsel2", settings.dump(-1, ' ', false, json::error_handler_t::replace).c_str(),
                seed);
}

TEST(ModuleJobSeed, IsTheToolsJobSeedInFullPrecision) {
  const json reply = Reply(ct_job_seed(kBigSeedText, 3, 7));
  // The reply carries the seed as a string, so it is compared with the decimal digits. Reading it
  // as a JSON number in the page could lose its low bits.
  EXPECT_EQ(reply.at("job_seed").get<std::string>(), std::to_string(ct::JobSeed(kBigSeed, 3, 7)));
}

TEST(ModuleStandardSettings, AreTheToolsStandardValues) {
  // Comparing whole objects also catches a field too many or too few. The values are texts in the
  // form the settings are given in, so 0.15 and 100000 stand in quotes.
  EXPECT_EQ(Reply(ct_standard_settings()), json::parse(R"({
      "clarvel": {"shape": "pyramid", "bias": "5%", "turnover": "0.15", "max_periods": "100000"},
      "tamsel2": {"rate": "10%", "dist": "bell", "runs": "1000"}})"));
}

TEST(ModuleClarvelJob, RepliesWithTheToolsRecordOfTheModelsOwnJob) {
  const json reply = json::parse(Clarvel("rectangle", "1%", "0.3", "100000", kBigSeedText));

  auto org = std::make_unique<ct::organisation::Organisation>();
  ct::RandomSource source(kBigSeed);
  // The model takes numbers where the page gives texts: "1%" is the bias 2.01 and "0.3" the chance
  // 0.3. The source is seeded with kBigSeed itself, so the replies agree only if the module read
  // each digit of the seed.
  ct::organisation::RunClarvelJob(*org, {ct::organisation::Shape::Rectangle, 2.01, 0.3}, source);

  // An error reply has none of the fields read below, and at() would throw on the first of them;
  // this stops the test with the reply printed instead.
  ASSERT_FALSE(reply.contains("error")) << reply.dump();
  EXPECT_EQ(reply.at("periods").get<int>(), org->PeriodNo);
  ASSERT_EQ(reply.at("women").size(), 8u);
  ASSERT_EQ(reply.at("mean_score").size(), 8u);
  // The model counts levels from 1 and the reply's arrays from 0, so level 8 is item 7.
  for (int level = 1; level <= 8; ++level) {
    EXPECT_EQ(reply.at("women").at(level - 1).get<int>(), org->FemaleCount[level]) << level;
    // Exact equality is meant: the score must be written with enough digits to read back as the
    // same double.
    EXPECT_EQ(reply.at("mean_score").at(level - 1).get<double>(), org->MeanScore[level]) << level;
  }
  // A job that ended by itself carries no unfinished mark, the counterpart of the period limit
  // test below.
  EXPECT_FALSE(reply.contains("unfinished"));
  EXPECT_FALSE(reply.contains("job"));
}

// A job that has not replaced the first staff at its period limit stops there, marked as the
// tools mark it: job 0 of the tools' seed 6 needs more than 200 periods at this leave chance.
TEST(ModuleClarvelJob, StopsAtThePeriodLimit) {
  const std::uint64_t seed = ct::JobSeed(6, 0, 0);
  const json reply =
      json::parse(Clarvel("pyramid", "5%", "0.04", "200", std::to_string(seed).c_str()));
  // Shape and bias keep their defaults here, while the module is given "pyramid" and "5%"; the
  // records match only while these mean the same.
  ct::organisation::ClarvelSettings settings;
  settings.leaveChance = 0.04;
  settings.maxPeriods = 200;
  auto org = std::make_unique<ct::organisation::Organisation>();
  const auto result =
      ct::organisation::ClarvelJobSet::RunJob(*org, settings, seed, ct::NoObserver{});
  EXPECT_EQ(reply, ct::organisation::ClarvelJobSet::ResultToJson(result));
  // The two literal checks pin the outcome itself. The comparison above would also hold if both
  // sides ran past the limit in the same way.
  EXPECT_EQ(reply.at("periods"), 200);
  EXPECT_EQ(reply.at("unfinished"), true);
}

TEST(ModuleTamsel2Job, RepliesWithTheToolsRecordOfTheModelsOwnJob) {
  const json reply = json::parse(Tamsel2("20%", "bimodal", "40", kBigSeedText));

  auto state = std::make_unique<ct::perception::batch::BatchJobState>();
  ct::RandomSource source(kBigSeed);
  ct::perception::batch::RunBatchJob(*state, {0.2, ct::perception::PopulationDistribution::Bimodal},
                                     40, source);

  ASSERT_FALSE(reply.contains("error")) << reply.dump();
  // Ten cells are 2 groups times 5 periods. Checking the sizes first keeps at(cell) below within
  // range.
  for (const char* name : {"M", "Pd", "Var", "valid_runs"})
    ASSERT_EQ(reply.at(name).size(), 10u) << name;
  // The cells run by group and then by period: group 1 fills cells 0 to 4, group 2 cells 5 to 9,
  // so group 2, period 3 is cell 7. The model's own arrays are indexed from 1.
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
  // The bias is given as a number here and as "5%" in the repeat below, so the test also shows
  // that 4.58 and 5% give the same job.
  const std::string clarvel = Clarvel("pyramid", "4.58", "0.15", "100000", "11");
  const std::string tamsel2 = Tamsel2("5%", "skew", "30", "11");
  // These two replies are dropped. The jobs differ from the first ones in settings and seed, so
  // anything they left behind in the scratch states could show in the repeats.
  Clarvel("rectangle", "0", "0.6", "100000", "12");
  Tamsel2("40%", "bell", "7", "12");
  EXPECT_EQ(Clarvel("pyramid", "5%", "0.15", "100000", "11"), clarvel);
  EXPECT_EQ(Tamsel2("5%", "skew", "30", "11"), tamsel2);
  // A setting left out takes its standard value, as the tools' options do.
  EXPECT_EQ(Clarvel(nullptr, nullptr, nullptr, nullptr, "11"), clarvel);
}

struct BadCall {
  const char* name;
  // A plain function pointer, which a lambda without captures converts to. The module is therefore
  // called when the test runs, not while the table is being built.
  std::string (*call)();
  const char* error;  // the whole line, or its start
};

class ModuleBadInput : public ::testing::TestWithParam<BadCall> {};

TEST_P(ModuleBadInput, GetsTheLineThatRefusesIt) {
  const json reply = json::parse(GetParam().call());
  ASSERT_TRUE(reply.contains("error")) << reply.dump();
  // The error must stand alone: a refused call returns no part of a record beside it.
  EXPECT_EQ(reply.size(), 1u);
  // rfind with position 0 looks for a match only at the very start, so 0 means the line begins
  // with the expected text. A row can thus give the whole line or just as much of it as matters.
  EXPECT_EQ(reply.at("error").get<std::string>().rfind(GetParam().error, 0), 0u) << reply.dump();
}

// Each row spoils one input, except firstFaultNamed, where shape, bias and seed are all bad and
// the shape must be the one reported. Some values sit just past an edge: 18446744073709551616 is
// 2^64, one more than the largest seed, and 1e999 is too large for a double. The notUtf8 row
// expects only the start of the line, because the byte has been replaced by the time the module
// quotes it. The last argument names each test after its row, so the names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ModuleBadInput,
    ::testing::Values(
        BadCall{"unknownShape", [] { return Clarvel("cone", "5%", "0.15", "100000", "1"); },
                "shape: 'cone' is not allowed; allowed: pyramid, rectangle"},
        BadCall{"emptyShape", [] { return Clarvel("", "5%", "0.15", "100000", "1"); },
                "shape: '' is not allowed"},
        BadCall{"unknownModel", [] { return std::string(ct_job("tamsel3", "{}", "1")); },
                "model: 'tamsel3' is not allowed; allowed: clarvel or tamsel2"},
        BadCall{"settingsNotAnObject", [] { return std::string(ct_job("clarvel", "[1]", "1")); },
                "settings: not an object of fields"},
        BadCall{"negativeBias", [] { return Clarvel("pyramid", "-0.5", "0.15", "100000", "1"); },
                "bias: '-0.5' is not allowed"},
        BadCall{"infiniteBias", [] { return Clarvel("pyramid", "1e999", "0.15", "100000", "1"); },
                "bias: '1e999' is not allowed"},
        BadCall{"nobodyLeaves", [] { return Clarvel("pyramid", "5%", "0", "100000", "1"); },
                "turnover: '0' is out of range; allowed: a chance p with 0 < p < 1, e.g. 0.15"},
        BadCall{"everyoneLeaves", [] { return Clarvel("pyramid", "5%", "1", "100000", "1"); },
                "turnover: '1' is out of range"},
        BadCall{"jobsTooLongForTheLimit",
                [] { return Clarvel("pyramid", "5%", "1e-300", "100000", "1"); },
                "turnover: '1e-300' is too low for max_periods 100000: most jobs would be stopped "
                "there before the first staff is replaced; allowed: a chance p with 7.63e-05 <= p "
                "< 1, or a larger max_periods"},
        BadCall{"noPeriodLimit", [] { return Clarvel("pyramid", "5%", "0.15", "0", "1"); },
                "max_periods: '0' is not allowed; allowed: a whole number from 1 to 100000000"},
        BadCall{"clarvelSeedTooBig",
                [] { return Clarvel("pyramid", "5%", "0.15", "100000", "18446744073709551616"); },
                "seed: '18446744073709551616' is not allowed; allowed: a whole number from 0 to "
                "18446744073709551615"},
        BadCall{"clarvelSeedEmpty", [] { return Clarvel("pyramid", "5%", "0.15", "100000", ""); },
                "seed: '' is not allowed"},
        BadCall{"firstFaultNamed", [] { return Clarvel("cone", "-1", "0.15", "100000", "x"); },
                "shape: 'cone'"},
        BadCall{"rateNotOffered", [] { return Tamsel2("15%", "bell", "10", "1"); },
                "rate: '15%' is not allowed; allowed: 5%, 10%, 20%, 40%"},
        BadCall{"rateAsANumber", [] { return Tamsel2("0.1", "bell", "10", "1"); },
                "rate: '0.1' is not allowed"},
        BadCall{"unknownDistribution", [] { return Tamsel2("10%", "flat", "10", "1"); },
                "dist: 'flat' is not allowed; allowed: bell, skew, bimodal"},
        BadCall{"noRuns", [] { return Tamsel2("10%", "bell", "0", "1"); },
                "runs: '0' is not allowed; allowed: a whole number from 1 to 10000000"},
        BadCall{"tamsel2SeedNegative", [] { return Tamsel2("10%", "bell", "10", "-3"); },
                "seed: '-3' is not allowed"},
        BadCall{"notUtf8", [] { return Tamsel2("\xff", "bell", "10", "1"); }, "rate: '"},
        BadCall{"batchSeedNotDigits", [] { return std::string(ct_job_seed("4x", 0, 0)); },
                "seed: '4x' is not allowed"},
        BadCall{"negativeCombination", [] { return std::string(ct_job_seed("4", -1, 0)); },
                "combination: counted from 0"},
        BadCall{"negativeJob", [] { return std::string(ct_job_seed("4", 0, -1)); },
                "job: counted from 0"}),
    [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ct::web
