/*
 * Builds JSON front to back in the caller's buffer. Each value first passes through beforeValue,
 * which settles the comma, and then through put, which adds its characters. The first failure
 * clears ok_ for good and put then writes nothing more, so a caller can make all its calls and
 * test ok once at the end. The caller pairs the begin and end calls, as close does not check the
 * bracket type.
 */
#include "web/json_text.h"

#include <charconv>

#include "web/shortest_number.h"

namespace ct::web {

JsonText::JsonText(std::span<char> buffer) : buffer_(buffer) {
  if (buffer_.empty()) {
    ok_ = false;
    return;
  }
  buffer_[0] = '\0';
}

void JsonText::put(char c) {
  if (!ok_) return;
  if (length_ + 1 >= buffer_.size()) {
    ok_ = false;
    return;
  }
  buffer_[length_++] = c;
  buffer_[length_] = '\0';
}

void JsonText::put(std::string_view text) {
  for (char c : text)
    put(c);
}

void JsonText::beforeValue() {
  // A value after a key gets no comma, because the key has already put the one its member needs.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ > 0) {
    // The first member at a level finds the flag false, so three numbers in an array give [1,2,3].
    if (hasMember_[depth_ - 1]) put(',');
    hasMember_[depth_ - 1] = true;
  }
}

void JsonText::open(char bracket) {
  beforeValue();
  put(bracket);
  // Eight levels may be open at once; a ninth would index past the end of hasMember_.
  if (depth_ == kMaxDepth) {
    ok_ = false;
    return;
  }
  hasMember_[depth_++] = false;
}

void JsonText::close(char bracket) {
  put(bracket);
  if (depth_ > 0) --depth_;
}

void JsonText::beginObject() {
  open('{');
}

void JsonText::endObject() {
  close('}');
}

void JsonText::beginArray() {
  open('[');
}

void JsonText::endArray() {
  close(']');
}

void JsonText::key(std::string_view name) {
  string(name);
  put(':');
  afterKey_ = true;
}

void JsonText::number(double value) {
  const NumberText text = ShortestText(value);
  if (text.length == 0) ok_ = false;
  beforeValue();
  put(text.view());
}

void JsonText::number(std::int64_t value) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  beforeValue();
  put(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

void JsonText::string(std::string_view value) {
  beforeValue();
  put('"');
  for (const char c : value) {
    if (c == '"' || c == '\\') {
      put('\\');
      put(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr std::string_view kHex = "0123456789abcdef";
      put("\\u00");
      put(kHex[static_cast<unsigned char>(c) >> 4]);
      put(kHex[static_cast<unsigned char>(c) & 0xF]);
    } else {
      put(c);
    }
  }
  put('"');
}

void JsonText::boolean(bool value) {
  beforeValue();
  put(value ? "true" : "false");
}

void JsonText::null() {
  beforeValue();
  put("null");
}

}  // namespace ct::web
