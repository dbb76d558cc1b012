/*
 * Supplies a report's time and the text of its command. ReportTimeNow prefers the epoch seconds in
 * an environment variable and falls back to the system clock, also when the variable holds
 * something unusable. That case is told only by SourceDateEpochRefusal, which a caller has to ask
 * separately. ReadIsoTime accepts just the form IsoTime writes, and proves it by writing the time
 * again.
 */
#include "common/report/report_origin.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "common/setting_table.h"

namespace ct::report {

namespace {

std::optional<std::int64_t> GivenEpoch() {
  const char* given = std::getenv(std::string(kSourceDateEpoch).c_str());
  if (given == nullptr) return std::nullopt;
  const auto digits = ReadDigits(given);
  // Up to the year 9999, so that every time has the same form.
  if (!digits || *digits > 253402300799u) return std::nullopt;
  return static_cast<std::int64_t>(*digits);
}

}  // namespace

std::int64_t ReportTimeNow() {
  if (const auto given = GivenEpoch()) return *given;
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::optional<std::string> SourceDateEpochRefusal() {
  const char* given = std::getenv(std::string(kSourceDateEpoch).c_str());
  // An unset variable is no error; only one that is set and that GivenEpoch turns down gets a
  // refusal.
  if (given == nullptr || GivenEpoch()) return std::nullopt;
  return setting_text::Refusal(kSourceDateEpoch, given, "is not allowed",
                               "the whole seconds since 1970-01-01 00:00:00 UTC at which the "
                               "reports are made, up to 253402300799");
}

std::string IsoTime(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // Fails when the year does not fit the struct, and the caller then gets an empty text.
  if (::gmtime_r(&time, &utc) == nullptr) return "";
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::optional<std::int64_t> ReadIsoTime(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SSZ
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  const auto number = [&](std::size_t at, std::size_t length) {
    return ReadDigits(text.substr(at, length));
  };
  const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The day is held to 31 whatever the month; shorter months are left to the comparison at the
  // end.
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
      *second > 59)
    return std::nullopt;
  std::tm utc{};
  // The struct counts years from 1900 and months from 0, so 2024-03 is stored as 124 and 2.
  utc.tm_year = static_cast<int>(*year) - 1900;
  utc.tm_mon = static_cast<int>(*month) - 1;
  utc.tm_mday = static_cast<int>(*day);
  utc.tm_hour = static_cast<int>(*hour);
  utc.tm_min = static_cast<int>(*minute);
  utc.tm_sec = static_cast<int>(*second);
  // timegm reads the fields as UTC, where mktime would apply the local time zone. It also carries
  // excess days over, so April 31 becomes May 1 and no longer matches the text.
  const auto seconds = static_cast<std::int64_t>(::timegm(&utc));
  if (IsoTime(seconds) != text) return std::nullopt;  // such as the 31st of April
  return seconds;
}

std::string CommandText(std::string_view program, const CommandOptions& options) {
  std::string line(program);
  for (const auto& [option, value] : options) {
    line.append(" ").append(option);
    // An option without a value adds its name alone: "--a" without one and "--b" with "3" after
    // "tool" give "tool --a --b 3".
    if (value) line.append(" ").append(*value);
  }
  return line;
}

}  // namespace ct::report
