// A counter's decimal digits, as the windows show them in their edit fields, made without
// allocating: the run controls show a counter in every period of a job.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ct {

class DecimalText {
 public:
  explicit DecimalText(std::int64_t value) {
    size_ = static_cast<std::size_t>(
        std::to_chars(digits_.data(), digits_.data() + digits_.size(), value).ptr - digits_.data());
  }
  std::string_view view() const { return {digits_.data(), size_}; }

 private:
  std::array<char, 24> digits_{};
  std::size_t size_ = 0;
};

}  // namespace ct
