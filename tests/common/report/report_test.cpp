// What the tools' reports are made of: statistics across jobs and the frame both tools'
// reports share, with a tiny report whose settings are a letter and whose jobs
// are numbers: blocks parted by blank lines, one CSV header, and each JSON entry holding the
// seed and the number of jobs beside the report's own fields.
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/report/report.h"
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

  static std::string CsvHeader(bool compared) {
    return compared ? "letter,seed,jobs,compared\n" : "letter,seed,jobs\n";
  }
  static void WriteTableBlock(std::ostream& out, std::uint64_t seed,
                              const Combination& combination) {
    out << combination.settings << " seed " << seed << '\n' << combination.jobs.size() << " jobs\n";
  }
  static void WriteCsvRows(std::ostream& out, std::uint64_t seed, const Combination& combination) {
    out << combination.settings << ',' << seed << ',' << combination.jobs.size() << '\n';
  }
  static nlohmann::json JsonFields(const Combination& combination) {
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

}  // namespace
