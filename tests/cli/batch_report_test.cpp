// The frame both tools' reports share, with a tiny report whose settings are a letter and
// whose jobs are numbers: blocks parted by blank lines, one CSV header, and each JSON
// entry holding the seed and the number of jobs beside the report's own fields.
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/common/batch_report.h"

namespace {

using namespace ct::cli;

class LetterReport final : public BatchReport<char, double> {
 private:
  void WriteTableBlock(std::ostream& out, std::uint64_t seed,
                       const Combination& combination) const override {
    out << combination.settings << " seed " << seed << '\n' << combination.jobs.size() << " jobs\n";
  }
  std::string CsvHeader() const override { return "letter,seed,jobs\n"; }
  void WriteCsvRows(std::ostream& out, std::uint64_t seed,
                    const Combination& combination) const override {
    out << combination.settings << ',' << seed << ',' << combination.jobs.size() << '\n';
  }
  nlohmann::json JsonFields(const Combination& combination) const override {
    return {{"settings", std::string(1, combination.settings)},
            {"first", MeanSd(Summary{combination.jobs.front(), 0.5, 0.0, 0.0})}};
  }
};

TEST(BatchReport, FramesEveryCombinationInEachForm) {
  const BatchResult<char, double> batch{9, {{'a', {1.0, 2.0}}, {'b', {3.0, 4.0, 5.0}}}};
  const LetterReport report;
  EXPECT_EQ(report.Format(batch, OutputFormat::Table), "a seed 9\n2 jobs\n\nb seed 9\n3 jobs\n");
  EXPECT_EQ(report.Format(batch, OutputFormat::Csv), "letter,seed,jobs\na,9,2\nb,9,3\n");

  const std::string text = report.Format(batch, OutputFormat::Json);
  EXPECT_EQ(text.back(), '\n');
  const auto results = nlohmann::json::parse(text).at("results");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1], nlohmann::json::parse(R"({"settings": "b", "seed": 9, "jobs": 3,
                                                  "first": {"mean": 3.0, "sd": 0.5}})"));
}

}  // namespace
