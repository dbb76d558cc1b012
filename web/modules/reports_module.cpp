/*
 * Passes the page's C strings to the experiment session and gives its JSON replies back as C
 * strings. A request that does not parse is answered with an error before the session sees it.
 * Beginning an experiment, handing out blocks, taking chunks back, figures and report all work on
 * one shared session; description, plan and reading a report file use static methods and leave it
 * alone.
 */
#include "web/modules/reports_module.h"

#include <string>

#include <nlohmann/json.hpp>

#include "common/statistics/t_quantile.h"
#include "web/modules/entry_text.h"
#include "web/modules/experiment_session.h"

namespace {

using nlohmann::json;

// The static string keeps the characters alive after the return. The next reply overwrites them.
const char* Reply(const json& reply) {
  static std::string text;
  text = ct::web::ReplyText(reply);
  return text.c_str();
}

ct::web::ExperimentSession& Session() {
  static ct::web::ExperimentSession session;
  return session;
}

// The false turns parse exceptions off: malformed text gives a discarded value, which callers must
// test for before use.
json Request(const char* text) {
  return json::parse(ct::web::EntryText(text), nullptr, false);
}

json RequestRefused() {
  return {{"error", "the request is not JSON"}};
}

}  // namespace

extern "C" {

const char* ct_experiment_description() {
  return Reply(ct::web::ExperimentSession::Description());
}

const char* ct_experiment_plan(const char* request) {
  const json parsed = Request(request);
  return Reply(parsed.is_discarded() ? RequestRefused() : ct::web::ExperimentSession::Plan(parsed));
}

const char* ct_experiment_begin(const char* request) {
  const json parsed = Request(request);
  return Reply(parsed.is_discarded() ? RequestRefused() : Session().Begin(parsed));
}

const char* ct_experiment_next_blocks() {
  return Reply(Session().NextBlocks());
}

const char* ct_experiment_chunk_back(int combination, const char* records) {
  return Reply(Session().ChunkBack(combination, ct::web::EntryText(records)));
}

const char* ct_experiment_figures() {
  return Reply(Session().Figures());
}

const char* ct_experiment_report() {
  return Reply(Session().Report());
}

const char* ct_read_tool_report(const char* name, const char* text) {
  return Reply(ct::web::ExperimentSession::ReadToolReport(ct::web::EntryText(name),
                                                          ct::web::EntryText(text)));
}

const char* ct_interval_factors_digest(int lowest, int highest) {
  if (lowest < 1 || highest < lowest) return Reply(json{{"error", "df: from 1 up"}});
  // Sent as decimal text because a JavaScript number holds integers exactly only up to 2^53.
  return Reply(json{{"digest", std::to_string(ct::statistics::TQuantileDigest(lowest, highest))}});
}

}  // extern "C"
