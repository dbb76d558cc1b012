#include "web/reports_module.h"

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "common/report/record_reader.h"
#include "common/report/report.h"
#include "web/entry_text.h"
#include "web/experiment_plan.h"
#include "web/experiment_report.h"
#include "web/tool_report_reading.h"

namespace {

using nlohmann::json;

const char* Reply(const json& reply) {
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
  const json parsed = json::parse(ct::web::EntryText(request), nullptr, false);
  if (parsed.is_discarded()) return Error("the request is not JSON");
  return Reply(ct::web::ExperimentPlan(parsed));
}

const char* ct_experiment_report(const char* collected, const char* format) {
  // The page offers the files, CSV and JSON; a table is for people at a terminal.
  const auto form = ct::report::kOutputFormatSetting.Read(ct::web::EntryText(format));
  if (!form || *form == ct::report::OutputFormat::Table)
    return Error(ct::setting_text::Refusal(ct::report::kOutputFormatSetting.field,
                                           ct::web::EntryText(format), "is not allowed",
                                           "csv or json"));
  try {
    return Reply(json{{"text", ct::web::ExperimentReport(ct::web::EntryText(collected), *form)}});
  } catch (const ct::report::RecordError& error) {
    return Error(std::string("the collected jobs: ") + error.what());
  } catch (const std::exception& error) {
    return Error(std::string("the collected jobs cannot be read: ") + error.what());
  }
}

const char* ct_read_tool_report(const char* name, const char* text) {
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
