/*
 * Turns one statistic's summary into text, rounded and padded for a table or bare and
 * comma-separated for CSV, with an empty summary checked for first in both.
 */
#include <string>
#include <string_view>

#include "common/number_text.h"
#include "common/report/measures_report.h"

namespace ct::report::measures_text {

namespace {

// Characters, not bytes: a UTF-8 sequence's continuation bytes are not counted.
int Characters(std::string_view text) {
  int count = 0;
  for (const char c : text)
    count += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
  return count;
}

}  // namespace

std::string Aligned(std::string_view text, int width, bool right) {
  const int pad = width - Characters(text);
  // Text at or over the width comes back whole, so a long number pushes its row out instead of
  // losing digits. "12.5" at width 6 gets two spaces.
  if (pad <= 0) return std::string(text);
  const std::string spaces(static_cast<std::size_t>(pad), ' ');
  return right ? spaces + std::string(text) : std::string(text) + spaces;
}

std::string TableCell(const Summary& summary, int decimals, const TableLook& look) {
  const bool none = summary.n == 0;
  const std::string mean = none ? "-" : FixedText(summary.mean, decimals);
  // A summary with jobs can still lack an interval, so this dash has its own condition.
  const std::string ci95 = none || !summary.ci95 ? "-" : FixedText(*summary.ci95, decimals);
  const std::string sd = none ? "-" : FixedText(summary.sd, decimals);
  return Aligned(mean, look.meanWidth, true) + " ± " + Aligned(ci95, look.ci95Width, false) + " " +
         Aligned(sd, look.sdWidth, true);
}

std::string CsvStatistic(const Summary& summary) {
  // Two commas make three empty fields, which keeps later columns under the headings from
  // CsvColumns.
  if (summary.n == 0) return ",,";
  return ShortestText(summary.mean) + ',' + ShortestText(summary.sd) + ',' +
         (summary.ci95 ? ShortestText(*summary.ci95) : std::string());
}

std::string CsvColumns(std::string_view name) {
  const std::string stem(name);
  return stem + "_mean," + stem + "_sd," + stem + "_ci95";
}

}  // namespace ct::report::measures_text
