// What the tools' reports are made of: statistics across jobs and the frame both tools'
// reports share, with a tiny report whose settings are a letter and whose jobs
// are numbers: blocks parted by blank lines, one CSV header, and each JSON entry holding the
// seed and the number of jobs beside the report's own fields.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/report/report.h"
#include "common/report/report_origin.h"
#include "common/report/summary.h"

namespace {

using namespace ct::report;

TEST(Summarize, MeanSampleSdMinMaxAndInterval) {
  const std::vector<double> values{2, 4, 4, 4, 5, 5, 7, 9};  // squares about 5 sum to 32
  const Summary s = Summarize(values);
  EXPECT_EQ(s.n, 8u);
  EXPECT_DOUBLE_EQ(s.mean, 5.0);
  EXPECT_DOUBLE_EQ(s.sd, std::sqrt(32.0 / 7.0));
  EXPECT_EQ(s.min, 2.0);
  EXPECT_EQ(s.max, 9.0);
  // t(0.975, 7) = 2.3646 from the tables: 5 ± 2.3646 * 2.138 / sqrt(8) = 5 ± 1.7875.
  ASSERT_TRUE(s.ci95.has_value());
  EXPECT_NEAR(*s.ci95, 1.7875, 1e-4);
  const Summary single = Summarize(std::vector<double>{3.5});
  EXPECT_EQ(single.mean, 3.5);
  EXPECT_EQ(single.sd, 0.0);
  EXPECT_FALSE(single.ci95.has_value());  // one value has no interval
}

TEST(StatisticJson, IntervalBesideMeanAndSdNullWhereThereIsNone) {
  // Two values: mean 2, sd sqrt(2), half-width t(0.975, 1) * sd / sqrt(2) = 12.7062.
  const nlohmann::json two = StatisticJson(Summarize(std::vector<double>{1, 3}));
  EXPECT_EQ(two.size(), 3u);
  EXPECT_EQ(two["mean"], 2.0);
  EXPECT_NEAR(two["ci95"].get<double>(), 12.7062, 1e-4);
  EXPECT_EQ(StatisticJson(Summarize(std::vector<double>{5})),
            nlohmann::json::parse(R"({"ci95": null, "mean": 5.0, "sd": 0.0})"));
  EXPECT_EQ(StatisticJson(Summarize(std::vector<double>{})),
            nlohmann::json::parse(R"({"ci95": null, "mean": null, "sd": null})"));
}

struct LetterReport {
  static constexpr std::string_view kProgram = "letter-cli";
  using Settings = char;
  using JobResult = double;
  using Combination = CombinationResults<char, double>;

  static std::string CsvHeader(bool compared, ct::ShownFields) {
    return compared ? "letter,seed,jobs,compared\n" : "letter,seed,jobs\n";
  }
  static void WriteTableBlock(std::ostream& out, std::uint64_t seed, const Combination& combination,
                              ct::ShownFields) {
    out << combination.settings << " seed " << seed << '\n' << combination.jobs.size() << " jobs\n";
  }
  static void WriteCsvRows(std::ostream& out, std::uint64_t seed, const Combination& combination,
                           ct::ShownFields) {
    out << combination.settings << ',' << seed << ',' << combination.jobs.size() << '\n';
  }
  static nlohmann::json JsonFields(const Combination& combination, ct::ShownFields) {
    return {{"settings", std::string(1, combination.settings)},
            {"first", StatisticJson(Summarize(combination.jobs))}};
  }
};

TEST(FormatResults, FramesEveryCombinationInEachForm) {
  JobSetResults<char, double> results;
  results.seed = 9;
  results.combinations.resize(2);
  results.combinations[0].settings = 'a';
  results.combinations[0].jobs = {1.0, 2.0};
  results.combinations[1].settings = 'b';
  results.combinations[1].jobs = {3.0, 4.0, 5.0};
  EXPECT_EQ(FormatResults<LetterReport>(results, OutputFormat::Table),
            "a seed 9\n2 jobs\n\nb seed 9\n3 jobs\n");
  EXPECT_EQ(FormatResults<LetterReport>(results, OutputFormat::Csv),
            "letter,seed,jobs\na,9,2\nb,9,3\n");

  const std::string text = FormatResults<LetterReport>(results, OutputFormat::Json);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(nlohmann::json::parse(text).at("program"), "letter-cli");
  const auto entries = nlohmann::json::parse(text).at("results");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1]["first"]["mean"], 4.0);
  EXPECT_EQ(entries[1]["seed"], 9);
  EXPECT_EQ(entries[1]["jobs"], 3);
  EXPECT_EQ(entries[1]["settings"], "b");

  // A compared job set's CSV has the comparison's columns.
  JobSetResults<char, double> compared = results;
  for (auto& combination : compared.combinations)
    combination.compared = true;
  EXPECT_EQ(FormatResults<LetterReport>(compared, OutputFormat::Csv),
            "letter,seed,jobs,compared\na,9,2\nb,9,3\n");
}

// A tool of two settings, each a list: the letters vary slowest, then the sizes; and the runs
// of each job, one for the whole job set.
struct LetterSettings {
  char letter = 'a';
  double size = 1.0;
  std::int32_t runs = 10;
};
constexpr std::array<ct::NamedValue<char>, 3> kLetterNames{{{"a", 'a'}, {"b", 'b'}, {"c", 'c'}}};
constexpr ct::Setting<char> kLetterSetting{
    .option = "--letter", .field = "letter", .names = kLetterNames, .standard = 'a'};
constexpr ct::Setting<double> kSizeSetting{
    .option = "--size",
    .field = "size",
    .names = {},
    .standard = 1.0,
    .numbers = ct::NumberRange{0.0, ct::Bound::Open, 10.0, ct::Bound::Open, "a size"}};
constexpr ct::WholeSetting<std::int32_t> kRunsSetting{"--runs", "runs", 1, 100, 10};

struct LetterTool {
  using Settings = LetterSettings;
  using JobResult = double;
  static constexpr std::string_view kProgram = "letter-cli";
  static constexpr ct::WholeSetting<int> kJobs = ct::kJobsSetting;
  static constexpr auto kSchema = ct::SchemaOf<LetterSettings>::Make(
      ct::SchemaOf<LetterSettings>::Field(kLetterSetting, &LetterSettings::letter,
                                          ct::Varies::ByCombination, {}),
      ct::SchemaOf<LetterSettings>::Field(kSizeSetting, &LetterSettings::size,
                                          ct::Varies::ByCombination, {}),
      ct::SchemaOf<LetterSettings>::Field(kRunsSetting, &LetterSettings::runs, ct::Varies::ByJobSet,
                                          {}));
};

// The command of a report is made from its results: each list in the order given, the jobs
// asked (not those a precision run stopped at), the comparison and the precision.
TEST(ReportOrigin, TheCommandIsMadeFromTheResults) {
  JobSetResults<LetterSettings, double> results;
  results.seed = 42;
  results.jobs = 500;
  for (const char letter : {'c', 'a'}) {
    for (const double size : {2.5, 0.5}) {
      auto& combination = results.combinations.emplace_back();
      combination.settings = {letter, size, 7};
      combination.jobs = {1.0, 2.0};
      combination.compared = true;
      combination.precision = PrecisionOutcome{"x:1", 0.25, std::nullopt, false};
    }
  }
  EXPECT_EQ(CommandText(LetterTool::kProgram, EquivalentOptions<LetterTool>(results)),
            "letter-cli --letter c,a --size 2.5,0.5 --runs 7 --jobs 500 --seed 42 --compare "
            "--precision 0.25 --statistic x:1");
}

TEST(ReportOrigin, TimesReadAndWriteAsIso8601InUtc) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {1700000000, "2023-11-14T22:13:20Z"},
      {951782400, "2000-02-29T00:00:00Z"},  // a leap day of a year divisible by 400
      {253402300799, "9999-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsoTime(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(ReadIsoTime(c.text), c.seconds) << c.text;
  }
  for (const char* refused : {"2023-11-14 22:13:20Z", "2023-11-14T22:13:20", "2023-04-31T00:00:00Z",
                              "2023-02-29T00:00:00Z", "2023-11-14T24:00:00Z", "x"})
    EXPECT_FALSE(ReadIsoTime(refused)) << refused;
}

// SOURCE_DATE_EPOCH pins the time, as reproducible builds give it; a value that is no whole
// number of seconds is refused in one line.
TEST(ReportOrigin, SourceDateEpochPinsTheTime) {
  ASSERT_EQ(::setenv("SOURCE_DATE_EPOCH", "1700000000", 1), 0);
  EXPECT_EQ(ReportTimeNow(), 1700000000);
  EXPECT_FALSE(SourceDateEpochRefusal());
  ASSERT_EQ(::setenv("SOURCE_DATE_EPOCH", "soon", 1), 0);
  EXPECT_EQ(SourceDateEpochRefusal(),
            "SOURCE_DATE_EPOCH: 'soon' is not allowed; allowed: the whole seconds since "
            "1970-01-01 00:00:00 UTC at which the reports are made, up to 253402300799");
  ASSERT_EQ(::unsetenv("SOURCE_DATE_EPOCH"), 0);
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  EXPECT_LE(std::abs(ReportTimeNow() - now), 1);
  EXPECT_FALSE(SourceDateEpochRefusal());
}

}  // namespace
