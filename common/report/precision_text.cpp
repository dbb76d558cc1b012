// A combination's precision in each form of a report.
#include <string>

#include "common/number_text.h"
#include "common/report/report.h"

namespace ct::report {

std::string PrecisionLine(const PrecisionOutcome& outcome, std::size_t jobs) {
  // The half-width is optional, so the line needs words for a combination that ended without an
  // interval.
  const std::string reached =
      outcome.halfWidth ? "± " + ShortestText(*outcome.halfWidth) : std::string("no interval");
  return "precision of " + outcome.statistic + ": " + reached + " after " + std::to_string(jobs) +
         " jobs, " + (outcome.reached ? "within" : "not within, the limit of jobs reached before") +
         " the target ± " + ShortestText(outcome.target) + "\n";
}

// The leading comma lets these fields follow a finished row, in the order of kPrecisionColumns. A
// missing half-width leaves its field empty, so there are still four: ",mean,0.5,,0".
std::string PrecisionCsvFields(const PrecisionOutcome& outcome) {
  return "," + outcome.statistic + "," + ShortestText(outcome.target) + "," +
         (outcome.halfWidth ? ShortestText(*outcome.halfWidth) : std::string()) + "," +
         (outcome.reached ? "1" : "0");
}

nlohmann::json PrecisionJson(const PrecisionOutcome& outcome) {
  return {
      {"statistic", outcome.statistic},
      {"target", outcome.target},
      {"ci95", outcome.halfWidth ? nlohmann::json(*outcome.halfWidth) : nlohmann::json(nullptr)},
      {"reached", outcome.reached}};
}

// Every line of rows, the last included, must end with a newline, since the next start is taken
// from its position. "a\nb\n" with ",x" gives "a,x\nb,x\n"; empty rows stay empty.
std::string WithFieldsOnEachLine(const std::string& rows, const std::string& fields) {
  std::string marked;
  std::size_t start = 0;
  while (start < rows.size()) {
    const std::size_t end = rows.find('\n', start);
    marked.append(rows, start, end - start).append(fields).push_back('\n');
    start = end + 1;
  }
  return marked;
}

}  // namespace ct::report
