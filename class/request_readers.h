// Reading what a browser sends the class server. Every body is a JSON object of a known shape
// within kBodyLimit bytes; a field the request does not have is refused, each field's kind is
// checked, settings are read through the model's schema and a prediction through its table,
// with the tools' refusal lines ("bias: '7%' is not allowed; allowed: ..."). Nothing a page
// says about a result is read at all: the server runs every job itself from its settings and
// seed. Reading never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "class/activities.h"
#include "class/class_model.h"
#include "common/setting_lists.h"
#include "common/setting_table.h"

namespace ct::classroom {

inline constexpr std::size_t kBodyLimit = 4096;     // bytes of a request's body
inline constexpr std::size_t kMessageLimit = 1024;  // bytes of a live channel's message
inline constexpr std::size_t kNicknameMost = 24;    // characters of a nickname

// How long a class and its data are kept after it starts: days, 7 unless the teacher says.
inline constexpr WholeSetting<int> kKeepDaysSetting{"--days", "days", 1, 30, 7};

// A teacher starts a class: the activity, each group's settings (the activity's own where
// none are given) and the days its data are kept.
struct StartRequest {
  const Activity* activity = nullptr;
  std::vector<SettingTexts> groups;  // every field of the schema, as read
  int keepDays = kKeepDaysSetting.standard;
};

struct JoinRequest {
  std::string nickname;  // empty: none given
};

struct PredictionRequest {
  double prediction = 0.0;  // in the statistic's shown units
};

// A student sends the run made: the settings and seed the page ran with, and the prediction
// where it comes with it; never a result.
struct SubmissionRequest {
  SettingTexts settings;  // every field of the schema, as read
  std::uint64_t seed = 0;
  std::optional<double> prediction;
};

// The first message on a live channel: the teacher's key or a student's token.
struct LiveRequest {
  std::string secret;
  bool teacher = false;
};

Reading<StartRequest> ReadStart(std::string_view body);
Reading<JoinRequest> ReadJoin(std::string_view body);
Reading<PredictionRequest> ReadPrediction(std::string_view body, const Activity& activity);
Reading<SubmissionRequest> ReadSubmission(std::string_view body, const Activity& activity);
Reading<LiveRequest> ReadLive(std::string_view message);

// A join code as typed: "code: 'K7QM-X3H' is not allowed; allowed: ...".
Reading<std::string> ReadCode(std::string_view typed);

// The secret of an "Authorization: Bearer <secret>" header.
Reading<std::string> ReadBearer(std::string_view header);

// A number in a request's address (a submission's number): digits only, within 1..most.
std::optional<std::int64_t> ReadNumber(std::string_view text, std::int64_t most);

// A text as a refusal or a log line may show it: control characters as '?', at most 40
// characters, cut with "...".
std::string Echoed(std::string_view text);

}  // namespace ct::classroom
