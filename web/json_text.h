// A reply of the browser module as JSON text, written in order into a buffer its owner
// holds: objects, arrays, numbers, plain strings, true, false and null, with the commas put
// in by the writer.
// Nothing is allocated. A reply that does not fit is reported, never cut short silently.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ct::web {

class JsonText {
 public:
  // The text is kept NUL-terminated, so the buffer holds one character less of it.
  explicit JsonText(std::span<char> buffer);

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  void key(std::string_view name);  // the next value belongs to it
  void number(double value);        // shortest text that reads back exactly
  void number(std::int64_t value);
  void number(int value) { number(static_cast<std::int64_t>(value)); }
  void string(std::string_view value);
  void boolean(bool value);
  void null();

  // False once something did not fit, nested too deep or was not a number JSON can carry;
  // the text is then not to be used.
  bool ok() const { return ok_; }
  const char* c_str() const { return buffer_.data(); }
  std::string_view view() const { return {buffer_.data(), length_}; }

 private:
  void beforeValue();
  void open(char bracket);  // an object or an array
  void close(char bracket);
  void put(char c);
  void put(std::string_view text);

  static constexpr std::size_t kMaxDepth = 8;

  std::span<char> buffer_;
  std::size_t length_ = 0;
  std::array<bool, kMaxDepth> hasMember_{};  // per open object or array: a comma is due
  std::size_t depth_ = 0;
  bool afterKey_ = false;
  bool ok_ = true;
};

}  // namespace ct::web
