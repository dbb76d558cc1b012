// The reports module's entry points, for the experiment page's main thread through
// emscripten's ccall: an experiment's plan from the page's settings, the tools' report of the
// jobs its workers ran, and a report file read back. It reads records, which refuses with
// exceptions, so unlike the models module it is built with them. Inputs and replies are JSON
// text; a reply stays valid until the next call and is {"error": "..."} with one line where
// the input is not allowed.
#pragma once

extern "C" {

// The plan of an experiment (web/experiment_plan.h), the request's fields as texts.
const char* ct_experiment_plan(const char* request);

// {"csv": "...", "json": "..."}: the report of the page's collection of records, in both
// forms the page offers (web/experiment_report.h).
const char* ct_experiment_report(const char* collected);

// What a report file holds (web/tool_report_reading.h); a refusal names the file.
const char* ct_read_tool_report(const char* name, const char* text);
}
