// The files of an experiment's report, and the marks of a run stopped before every job ended,
// so that its files never pass for a whole run's: the CSV has one more column, jobs_asked (the
// jobs per combination the run was given, while jobs counts those behind the statistics), and
// the JSON one more field, "stopped", with the jobs asked and a note.
#pragma once

#include <string>

namespace ct::experiment {

// The CSV and JSON of a report, and whether they are of a stopped run.
struct ReportFiles {
  std::string csv;
  std::string json;
  bool stopped = false;
};

std::string MarkStoppedCsv(const std::string& csv, int jobsAsked);
std::string MarkStoppedJson(const std::string& text, int jobsAsked);

}  // namespace ct::experiment
