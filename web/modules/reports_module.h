// The reports module's entry points, for the experiment page's main thread through emscripten's
// ccall: the experiment service's page side (web/modules/experiment_session.h): the models'
// descriptions, an experiment's plan, the experiment the page runs (begun, its workers' chunks
// taken back, its plots so far, its report) and a report file read back, where a refusal is an
// exception of the tools' readers, caught here. Inputs and replies are JSON text; a reply
// stays valid until the next call and is {"error": "..."} with one line where the input is not
// allowed.
#pragma once

extern "C" {

const char* ct_experiment_description();
const char* ct_experiment_plan(const char* request);
const char* ct_experiment_begin(const char* request);
const char* ct_experiment_next_blocks();
const char* ct_experiment_chunk_back(int combination, const char* records);
const char* ct_experiment_figures();
const char* ct_experiment_report();
const char* ct_read_tool_report(const char* name, const char* text);

// {"digest": "<decimal>"}: the digest of the intervals' factors for df = lowest .. highest
// (common/statistics/t_quantile.h), for the browser test to compare with the tools'.
const char* ct_interval_factors_digest(int lowest, int highest);
}
