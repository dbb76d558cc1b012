// What the tools' reports are made of: statistics across jobs, numbers as text, and the frame
// both tools' reports share, with a tiny report whose settings are a letter and whose jobs
// are numbers: blocks parted by blank lines, one CSV header, and each JSON entry holding the
// seed and the number of jobs beside the report's own fields.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/common/report.h"

namespace {

using namespace ct::cli;

TEST(Summarize, MeanSampleSdMinAndMax) {
  const std::vector<double> values{2, 4, 4, 4, 5, 5, 7, 9};  // squares about 5 sum to 32
  const Summary s = Summarize(values);
  EXPECT_DOUBLE_EQ(s.mean, 5.0);
  EXPECT_DOUBLE_EQ(s.sd, std::sqrt(32.0 / 7.0));
  EXPECT_EQ(s.min, 2.0);
  EXPECT_EQ(s.max, 9.0);
  const Summary single = Summarize(std::vector<double>{3.5});
  EXPECT_EQ(single.mean, 3.5);
  EXPECT_EQ(single.sd, 0.0);
}

TEST(NumberText, ShortestReadsBackAndFixedRounds) {
  EXPECT_EQ(ShortestText(0.15), "0.15");
  EXPECT_EQ(ShortestText(4.58), "4.58");
  EXPECT_EQ(ShortestText(3.0), "3");
  EXPECT_EQ(ShortestText(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(FixedText(2.0 / 3.0, 4), "0.6667");
  EXPECT_EQ(FixedText(17.5, 0), "18");  // halves to even
  EXPECT_EQ(FixedText(16.5, 0), "16");
  EXPECT_EQ(FixedText(-0.25, 1), "-0.2");
}

// A bias of any size gives mean scores of any size, and a merged file may hold any number:
// every digit is written.
TEST(NumberText, FixedHoldsTheLargestNumbers) {
  const std::string large = FixedText(1e300, 2);
  EXPECT_EQ(large.size(), 301u + 3u);
  EXPECT_EQ(large.substr(0, 4), "1000");
  EXPECT_EQ(large.substr(large.size() - 3), ".00");
  EXPECT_EQ(FixedText(-1.7976931348623157e308, 4).size(), 1u + 309u + 5u);
}

struct LetterReport {
  using Settings = char;
  using JobResult = double;
  using Combination = CombinationResults<char, double>;

  static constexpr std::string_view kCsvHeader = "letter,seed,jobs\n";
  static void WriteTableBlock(std::ostream& out, std::uint64_t seed,
                              const Combination& combination) {
    out << combination.settings << " seed " << seed << '\n' << combination.jobs.size() << " jobs\n";
  }
  static void WriteCsvRows(std::ostream& out, std::uint64_t seed, const Combination& combination) {
    out << combination.settings << ',' << seed << ',' << combination.jobs.size() << '\n';
  }
  static nlohmann::json JsonFields(const Combination& combination) {
    return {{"settings", std::string(1, combination.settings)},
            {"first", MeanSdJson(Summary{combination.jobs.front(), 0.5, 0.0, 0.0})}};
  }
};

TEST(FormatResults, FramesEveryCombinationInEachForm) {
  const JobSetResults<char, double> results{9, {{'a', {1.0, 2.0}}, {'b', {3.0, 4.0, 5.0}}}};
  EXPECT_EQ(FormatResults<LetterReport>(results, OutputFormat::Table),
            "a seed 9\n2 jobs\n\nb seed 9\n3 jobs\n");
  EXPECT_EQ(FormatResults<LetterReport>(results, OutputFormat::Csv),
            "letter,seed,jobs\na,9,2\nb,9,3\n");

  const std::string text = FormatResults<LetterReport>(results, OutputFormat::Json);
  EXPECT_EQ(text.back(), '\n');
  const auto entries = nlohmann::json::parse(text).at("results");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1], nlohmann::json::parse(R"({"settings": "b", "seed": 9, "jobs": 3,
                                                  "first": {"mean": 3.0, "sd": 0.5}})"));
}

}  // namespace
