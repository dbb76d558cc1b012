// Reading a report the tools wrote (clarvel-cli or tamsel-cli --format json, of a whole run
// or of merge), or one the experiment page offered, to draw what it holds. Every field is
// checked as merge checks a partial result's, the settings through their tables, so a file
// the tools did not write is refused with one line naming the field at fault. A report holds
// summaries across jobs (mean, sd, the number of jobs), not the jobs' own values.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace ct::web {

// {"program": "clarvel-cli" | "tamsel-cli", "stopped": bool, "entries": [{"label", "seed"
// (decimal text), "jobs", "finished"}, ...]}, an entry for each of the report's results in
// order (finished: the jobs behind its statistics). Throws RecordError naming the field at
// fault, or the whole file ("is not JSON") where no field is.
nlohmann::json ReadToolReport(std::string_view text);

}  // namespace ct::web
