// What the tools' reports are made of: statistics across jobs and the frame both tools'
// reports share, with a tiny report whose settings are a letter and whose jobs
// are numbers: blocks parted by blank lines, one CSV header, and each JSON entry holding the
// seed and the number of jobs beside the report's own fields.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/report/report.h"
#include "common/report/summary.h"

namespace {

using namespace ct::report;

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

struct LetterReport {
  using Settings = char;
  using JobResult = double;
  using Combination = CombinationResults<char, double>;

  static std::string CsvHeader() { return "letter,seed,jobs\n"; }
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
