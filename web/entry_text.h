// Texts at a module's entry points: a C string from the page read as a view (a null pointer
// as empty), and the reply {"error":"..."} naming an input that is not allowed, written into
// the module's reply buffer.
#pragma once

#include <span>
#include <string_view>

#include "web/json_text.h"

namespace ct::web {

inline std::string_view EntryText(const char* text) {
  return text == nullptr ? std::string_view() : std::string_view(text);
}

inline const char* ErrorReply(std::span<char> buffer, std::string_view message) {
  JsonText reply(buffer);
  reply.beginObject();
  reply.key("error");
  reply.string(message);
  reply.endObject();
  return reply.c_str();
}

}  // namespace ct::web
