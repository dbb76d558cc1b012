// Prints, as JSON, every character each program's window draws, by face (drawn_texts.h):
//   {"clarvel": [{"family": "Liberation Sans", "weight": 400, "italic": false,
//                 "generic": "sans-serif", "codePoints": [32, 48, ...]}, ...], ...}
// The site's build cuts its fonts down to these characters (web/tools/subset_faces.py).
#include <cstdio>
#include <string>
#include <string_view>

#include "web/modules/page_programs.h"
#include "web/tools/drawn_texts.h"

namespace {

// Family names are plain ASCII words; anything else would need escaping.
bool PlainName(std::string_view name) {
  for (const char c : name) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 ||
        static_cast<unsigned char>(c) >= 0x80)
      return false;
  }
  return true;
}

std::string Faces(const ct::web::DrawnCharacters& drawn) {
  std::string json = "[";
  for (const auto& [face, characters] : drawn) {
    if (characters.empty()) continue;
    if (json.size() > 1) json += ",";
    json += "\n    {\"family\": \"" + face.family +
            "\", \"weight\": " + std::to_string(face.weight) +
            ", \"italic\": " + (face.italic ? "true" : "false") + ", \"generic\": \"" +
            (face.serif ? "serif" : "sans-serif") + "\", \"codePoints\": [";
    bool first = true;
    for (const char32_t c : characters) {
      if (!first) json += ", ";
      first = false;
      json += std::to_string(static_cast<unsigned long>(c));
    }
    json += "]}";
  }
  return json + "]";
}

}  // namespace

int main() {
  std::string json = "{";
  for (const ct::web::PageProgramInfo& info : ct::web::PagePrograms()) {
    const std::string_view program = info.name;
    const auto drawn = ct::web::RecordDrawnTexts(program);
    if (!drawn) {
      std::fprintf(stderr, "drawn_texts: no layout for %.*s\n", static_cast<int>(program.size()),
                   program.data());
      return 1;
    }
    for (const auto& [face, characters] : *drawn) {
      if (!PlainName(face.family)) {
        std::fprintf(stderr, "drawn_texts: a family name that needs escaping: %s\n",
                     face.family.c_str());
        return 1;
      }
    }
    json += std::string(json.size() > 1 ? "," : "") + "\n  \"" + std::string(program) +
            "\": " + Faces(*drawn);
  }
  json += "\n}\n";
  if (std::fputs(json.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::perror("drawn_texts: writing the faces");
    return 1;
  }
  return 0;
}
