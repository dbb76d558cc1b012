#include "common/setting_table.h"

#include <charconv>
#include <cmath>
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

}  // namespace setting_text

}  // namespace ct
