// The report of an experiment's jobs as the tools write it. The page hands back the records
// its workers sent, as they sent them; they are read through the tools' own readers of
// partial results, put in job order and written by the tools' own report code, so the CSV
// and JSON are the bytes clarvel-cli and tamsel-cli write for the same settings and seed.
//
// A run stopped before every job ended reports the jobs that had finished, in job order, and
// says so, so that its files never pass for a whole run's: the CSV has one more column,
// jobs_asked (the jobs per combination the run was given, while jobs counts those behind the
// statistics), and the JSON one more field, "stopped", with the jobs asked and a note.
#pragma once

#include <string>
#include <string_view>

namespace ct::web {

// The page's collection: {"program": "clarvel-cli" | "tamsel-cli", "seed": "<decimal>",
// "jobs": N, "combinations": [{"settings": {...}, "chunks": [[record, ...], ...]}, ...]},
// each record as a shard's partial result holds it. Throws RecordError (naming the field)
// on anything the tools would not have written, and on a job given twice.
// Both forms are written from one reading of the collection.
struct ExperimentReports {
  std::string csv;
  std::string json;
};
ExperimentReports ExperimentReport(std::string_view collected);

}  // namespace ct::web
