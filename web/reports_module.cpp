/*
 * Lets the page call the report functions through a C interface, with text going in and JSON text
 * coming out. Each entry point converts its arguments, calls the function that does the work and
 * sends the result or an error line through Reply, which owns the one buffer all replies share.
 */
#include "web/reports_module.h"

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "common/report/record_reader.h"
#include "web/entry_text.h"
#include "web/experiment_plan.h"
#include "web/experiment_report.h"
#include "web/tool_report_reading.h"

namespace {

using nlohmann::json;

const char* Reply(const json& reply) {
  // Static, so that the returned pointer outlives the call. The next reply overwrites the same
  // string, so a caller must copy what it wants to keep, and two threads must not call at once.
  static std::string text;
  text = ct::web::ReplyText(reply);
  return text.c_str();
}

const char* Error(const std::string& line) {
  return Reply(json{{"error", line}});
}

}  // namespace

extern "C" {

const char* ct_experiment_plan(const char* request) {
  // With false as the last argument the parser does not throw on bad text but returns a discarded
  // value, which has to be tested before use.
  const json parsed = json::parse(ct::web::EntryText(request), nullptr, false);
  if (parsed.is_discarded()) return Error("the request is not JSON");
  return Reply(ct::web::ExperimentPlan(parsed));
}

const char* ct_experiment_report(const char* collected) {
  try {
    const ct::web::ExperimentReports reports =
        ct::web::ExperimentReport(ct::web::EntryText(collected));
    return Reply(json{{"csv", reports.csv}, {"json", reports.json}});
  } catch (const ct::report::RecordError& error) {
    return Error(std::string("the collected jobs: ") + error.what());
  } catch (const std::exception& error) {
    return Error(std::string("the collected jobs cannot be read: ") + error.what());
  }
}

const char* ct_read_tool_report(const char* name, const char* text) {
  // Built before the try block so that both handlers can name the file: report.json appears as
  // 'report.json'.
  std::string file(1, '\'');
  file.append(ct::web::EntryText(name)).append(1, '\'');
  const std::string allowed =
      "; allowed: the JSON report of clarvel-cli or tamsel-cli (--format json, of a run or "
      "of merge)";
  try {
    return Reply(ct::web::ReadToolReport(ct::web::EntryText(text)));
  } catch (const ct::report::RecordError& error) {
    return Error(file + ": " + error.what() + allowed);
  } catch (const std::exception& error) {
    return Error(file + " cannot be read (" + error.what() + ")" + allowed);
  }
}

}  // extern "C"
