#include "web/shortest_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ct::web {

namespace {

// The significant digits and decimal exponent of a value: value = 0.d1d2...dk x 10^point.
struct Digits {
  bool negative = false;
  std::array<char, 17> digits{};
  int count = 0;
  int point = 0;
};

// "%.*e" rounds correctly, so the fewest digits whose text reads back as the value give
// the shortest text, and the closest of its length. More digits read back as well, so the
// count is searched by halving; most of a job's values (averages, mean scores) need 15 to
// 17, which are tried first. The standard library's shortest std::to_chars for doubles is
// not in emscripten's libc++.
Digits ShortestDigits(double value) {
  std::array<char, 40> scientific{};
  int written = 0;  // the digit count the text in `scientific` has
  const auto readsBack = [&](int count) {
    std::snprintf(scientific.data(), scientific.size(), "%.*e", count - 1, value);
    written = count;
    return std::strtod(scientific.data(), nullptr) == value;
  };
  int low = 1;
  int high = 17;  // 17 digits always read back
  if (readsBack(15)) {
    high = 15;
  } else {
    low = 16;
  }
  while (low < high) {
    const int middle = (low + high) / 2;
    if (readsBack(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  if (written != high) readsBack(high);

  // The text is [-]d[.ddd]e(+|-)xx.
  Digits result;
  const char* c = scientific.data();
  if (*c == '-') {
    result.negative = true;
    ++c;
  }
  for (; *c != 'e'; ++c) {
    if (*c != '.') result.digits[static_cast<std::size_t>(result.count++)] = *c;
  }
  result.point = std::atoi(c + 1) + 1;
  return result;
}

class Appender {
 public:
  explicit Appender(NumberText& text) : text_(text) {}
  void put(char c) { text_.chars[text_.length++] = c; }
  void repeat(char c, int times) {
    for (int i = 0; i < times; ++i)
      put(c);
  }
  void digits(const Digits& d, int from, int to) {
    for (int i = from; i < to; ++i)
      put(d.digits[static_cast<std::size_t>(i)]);
  }

 private:
  NumberText& text_;
};

}  // namespace

NumberText ShortestText(double value) {
  NumberText text;
  if (!std::isfinite(value)) return text;
  const Digits d = ShortestDigits(value);
  const int k = d.count;
  const int n = d.point;
  Appender out(text);
  if (d.negative) out.put('-');
  if (value == 0.0) {
    out.put('0');
  } else if (k <= n && n <= 21) {  // an integer: 1234500
    out.digits(d, 0, k);
    out.repeat('0', n - k);
  } else if (0 < n && n <= 21) {  // 123.45
    out.digits(d, 0, n);
    out.put('.');
    out.digits(d, n, k);
  } else if (-6 < n && n <= 0) {  // 0.0012345
    out.put('0');
    out.put('.');
    out.repeat('0', -n);
    out.digits(d, 0, k);
  } else {  // 1.2345e-7, 1e+21
    out.digits(d, 0, 1);
    if (k > 1) {
      out.put('.');
      out.digits(d, 1, k);
    }
    out.put('e');
    out.put(n - 1 < 0 ? '-' : '+');
    std::array<char, 8> exponent{};
    const int length = std::snprintf(exponent.data(), exponent.size(), "%d", std::abs(n - 1));
    for (int i = 0; i < length; ++i)
      out.put(exponent[static_cast<std::size_t>(i)]);
  }
  return text;
}

}  // namespace ct::web
