// Texts at a module's entry points: a C string from the page read as a view (a null pointer
// as empty), and replies as JSON text, {"error":"..."} naming an input that is not allowed.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ct::web {

inline std::string_view EntryText(const char* text) {
  return text == nullptr ? std::string_view() : std::string_view(text);
}

// A page's input echoed in an error may not be UTF-8: such bytes are replaced, not refused.
inline std::string ReplyText(const nlohmann::json& reply) {
  return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

inline std::string ErrorText(std::string_view message) {
  return ReplyText(nlohmann::json{{"error", message}});
}

// The error reply written into a module's reply buffer.
inline const char* ErrorReply(std::span<char> buffer, std::string_view message) {
  std::string text = ErrorText(message);
  if (text.size() >= buffer.size()) text = ErrorText("the error does not fit its buffer");
  const std::size_t length = std::min(text.size(), buffer.size() - 1);
  std::copy_n(text.data(), length, buffer.data());
  buffer[length] = '\0';
  return buffer.data();
}

}  // namespace ct::web
