#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace ct {

namespace {

// printf into a string; the largest double in full takes 309 digits before the point.
template <class... Arguments>
std::string Printed(const char* format, Arguments... arguments) {
  const int length = std::snprintf(nullptr, 0, format, arguments...);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, arguments...);
  return text;
}

// "[-]d.ddde±xx" one unit up in its last digit, with as many digits: "9.99e+01" gives
// "1.00e+02".
std::string NextTextUp(std::string text) {
  const std::size_t e = text.find('e');
  std::size_t i = e;
  while (i-- > 0) {
    if (text[i] == '.') continue;
    if (text[i] == '-') break;
    if (text[i] != '9') {
      ++text[i];
      return text;
    }
    text[i] = '0';
  }
  // Every digit was 9: one more power of ten.
  text[text[0] == '-' ? 1 : 0] = '1';
  const int exponent = std::atoi(text.c_str() + e + 1) + 1;
  return text.substr(0, e) + Printed("e%+03d", exponent);
}

}  // namespace

// Where the C++ library converts doubles by itself (the native builds), it does so faster;
// the browser's does not.
std::string ShortestText(double value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  char text[32];  // "-1.2345678901234567e-308" at most
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
#else
  return ShortestTextByPrintf(value);
#endif
}

std::string ShortestTextByPrintf(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0.0) return std::signbit(value) ? "-0" : "0";

  // The fewest significant digits that read back as the value. Printf rounds to the nearest
  // text of each length; where the doubles around the value are closer on its lower side
  // (at a power of two), the next text up may read back where the nearest, below, does not.
  std::string scientific;
  for (int digits = 1; digits <= 17; ++digits) {
    scientific = Printed("%.*e", digits - 1, value);
    const double back = std::strtod(scientific.c_str(), nullptr);
    if (back == value) break;
    if (std::abs(back) < std::abs(value)) {
      const std::string up = NextTextUp(scientific);
      if (std::strtod(up.c_str(), nullptr) == value) {
        scientific = up;
        break;
      }
    }
  }
  // scientific is "[-]d[.ddd]e±xx": its digits, and the power of ten of its first digit.
  const std::string_view sign = value < 0 ? "-" : "";
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (std::size_t i = sign.size(); i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  const int count = static_cast<int>(digits.size());
  const int integral = exponent + 1;  // digits before the point in fixed form

  const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
  const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
  const int fixedLength = integral >= count ? integral
                          : integral > 0    ? count + 1
                                            : 2 - integral + count;
  if (scientificLength < fixedLength) return scientific;
  if (integral >= count) return Printed("%.0f", value);  // whole: every digit exact
  if (integral > 0)
    return std::string(sign) + digits.substr(0, static_cast<std::size_t>(integral)) + '.' +
           digits.substr(static_cast<std::size_t>(integral));
  return std::string(sign) + "0." + std::string(static_cast<std::size_t>(-integral), '0') + digits;
}

std::string FixedText(double value, int decimals) {
  return Printed("%.*f", decimals, value);
}

}  // namespace ct
