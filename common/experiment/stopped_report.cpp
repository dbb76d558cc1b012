/*
 * Turns the text of a finished report into a copy marked as stopped, leaving the input as it was:
 * the CSV is extended line by line, the JSON is parsed, given a field and written out again.
 */
#include <string>

#include <nlohmann/json.hpp>

#include "common/experiment/stopped_report.h"

namespace ct::experiment {

// Every line one column longer.
std::string MarkStoppedCsv(const std::string& csv, int jobsAsked) {
  std::string marked;
  std::size_t start = 0;
  bool header = true;
  while (start < csv.size()) {
    const std::size_t end = csv.find('\n', start);
    marked.append(csv, start, end - start);
    marked += ',';
    // The first line gets the column's name and later ones the count: with 500 jobs asked,
    // "jobs,mean" and "40,1.2" become "jobs,mean,jobs_asked" and "40,1.2,500".
    marked += header ? std::string("jobs_asked") : std::to_string(jobsAsked);
    marked += '\n';
    header = false;
    start = end + 1;
  }
  return marked;
}

// The report's results, and what they are.
std::string MarkStoppedJson(const std::string& text, int jobsAsked) {
  // Text that is not valid JSON throws here, before anything is marked.
  nlohmann::json report = nlohmann::json::parse(text);
  report["stopped"] = {
      {"jobs_asked", jobsAsked},
      {"note",
       "stopped before every job ended: each result is of the jobs that had finished (its "
       "jobs field), not of jobs 0 to jobs - 1 of the seed, so no whole run gives these "
       "numbers"}};
  return report.dump(2) + "\n";
}

}  // namespace ct::experiment
