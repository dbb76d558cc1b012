#include "common/setting_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/number_text.h"
#include "common/printable_text.h"

namespace ct {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// The decimal form is checked here and only then converted by strtod, which alone would take
// more (spaces, hexadecimal, "infinity"); the browser's C++ library has no from_chars for
// doubles. One '+' may stand before a '-', as the tools have always taken it.
std::optional<double> ReadDecimal(std::string_view text) {
  std::string_view rest = text;
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  const std::string number(rest);
  std::size_t at = 0;
  if (at < number.size() && number[at] == '-') ++at;
  bool anyDigit = false;
  bool nonZeroDigit = false;
  const auto digits = [&] {
    while (at < number.size() && IsDigit(number[at])) {
      anyDigit = true;
      nonZeroDigit = nonZeroDigit || number[at] != '0';
      ++at;
    }
  };
  digits();
  if (at < number.size() && number[at] == '.') {
    ++at;
    digits();
  }
  if (!anyDigit) return std::nullopt;
  if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
    ++at;
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
    const std::size_t exponentStart = at;
    while (at < number.size() && IsDigit(number[at]))
      ++at;
    if (at == exponentStart) return std::nullopt;
  }
  if (at != number.size()) return std::nullopt;
  const double value = std::strtod(number.c_str(), nullptr);
  // Too large for a double, or too small to be told from 0.
  if (!std::isfinite(value) || (value == 0.0 && nonZeroDigit)) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> ReadDigits(std::string_view text) {
  // from_chars alone would take a leading minus sign.
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

namespace setting_text {

std::string Refusal(std::string_view who, std::string_view text, std::string_view problem,
                    std::string_view allowed) {
  return std::string(who) + ": '" + PrintableText(text) + "' " + std::string(problem) +
         "; allowed: " + std::string(allowed);
}

std::string Number(double value) {
  return ShortestText(value);
}

std::string NumberWithUnit(double value, std::string_view unit) {
  return ShortestText(value) + " " + std::string(unit);
}

// The shortest of the percentages whose hundredth is the share again. 100 times the share is
// rounded, so the percentage a share was read from may lie an ulp or two beside it: those are
// tried too. A share no percentage gives (none read from one) is shown by its nearest.
std::string Percent(double share) {
  const auto readsBack = [share](const std::string& text) {
    const std::optional<double> percent = ReadDecimal(text);
    return percent && *percent / 100.0 == share;
  };
  const double near = share * 100.0;
  double candidates[5] = {near, std::nextafter(near, 0.0), std::nextafter(near, 1e300), 0, 0};
  candidates[3] = std::nextafter(candidates[1], 0.0);
  candidates[4] = std::nextafter(candidates[2], 1e300);
  for (int digits = 1; digits <= 17; ++digits) {
    for (const double candidate : candidates) {
      char printed[40];
      std::snprintf(printed, sizeof printed, "%.*g", digits, candidate);
      if (readsBack(printed)) return std::string(printed) + "%";
    }
  }
  return ShortestText(near) + "%";
}

std::optional<double> ReadPercent(std::string_view text) {
  if (text.empty() || text.back() != '%') return std::nullopt;
  const std::optional<double> percent = ReadDecimal(text.substr(0, text.size() - 1));
  if (!percent) return std::nullopt;
  return *percent / 100.0;
}

}  // namespace setting_text

}  // namespace ct
