// Doubles as the shortest decimal text that reads back as the same double, laid out the way
// JavaScript writes numbers, so that a page reading a job's values with JSON.parse gets every
// bit the native tools get.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ct::web {

struct NumberText {
  std::array<char, 32> chars{};  // the longest form, "-0.0000012345678901234567", fits
  std::size_t length = 0;

  std::string_view view() const { return {chars.data(), length}; }
};

// Empty for infinities and NaN, which JSON cannot carry.
NumberText ShortestText(double value);

}  // namespace ct::web
