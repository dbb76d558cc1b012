/*
 * Maps a request's path to a file under one folder and reads it whole into memory with its content
 * type. Find cuts the query, turns "/" into the student's page, lets PlainName judge the name
 * before a path is built from it, and only then touches the disk. Its failures all give the same
 * empty result, so a caller cannot tell a refused name from an absent file.
 */
#include "class/static_site.h"

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <iterator>

namespace ct::classroom {

namespace {

constexpr std::size_t kMostFileBytes = 64 * 1024 * 1024;

// A plain relative name: each part letters, digits, '.', '-', '_', none empty or starting
// with a dot.
bool PlainName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  // True while the current part has no character yet, so "a//b" fails at the second slash, "../x"
  // at its first dot, and "a/" at the closing return.
  bool partStart = true;
  for (const char c : name) {
    if (c == '/') {
      if (partStart) return false;
      partStart = true;
      continue;
    }
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (!allowed || (partStart && c == '.')) return false;
    partStart = false;
  }
  return !partStart;
}

}  // namespace

std::vector<std::pair<std::string_view, std::string_view>> SecurityHeaders() {
  return {{"Content-Security-Policy", kContentSecurityPolicy},
          {"X-Content-Type-Options", "nosniff"},
          {"X-Frame-Options", "DENY"},
          {"Referrer-Policy", "no-referrer"},
          {"Cross-Origin-Opener-Policy", "same-origin"},
          {"Cross-Origin-Resource-Policy", "same-origin"},
          {"Permissions-Policy", "camera=(), microphone=(), geolocation=()"}};
}

std::string_view ContentTypeOf(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain; charset=utf-8"},
      {".md", "text/plain; charset=utf-8"},
      {".pdf", "application/pdf"},
      {".ico", "image/x-icon"},
  }};
  // Endings match by exact case. "x.json" does not end in ".js", so the order of the table does
  // not matter. The views point at literals, so a SiteFile may keep one.
  for (const auto& [ending, type] : kTypes) {
    if (name.ends_with(ending)) return type;
  }
  return "application/octet-stream";
}

bool StaticSite::Holds() const {
  struct stat info {};
  return stat((folder_ + "/" + std::string(kStudentPage)).c_str(), &info) == 0 &&
         S_ISREG(info.st_mode);
}

std::optional<SiteFile> StaticSite::Find(std::string_view target) const {
  std::string_view path = target.substr(0, target.find_first_of("?#"));
  if (!path.starts_with("/")) return std::nullopt;
  path.remove_prefix(1);
  const std::string name = path.empty() ? std::string(kStudentPage) : std::string(path);
  // Percent escapes are not decoded, so a name with '%' is refused here.
  if (!PlainName(name)) return std::nullopt;
  const std::string file = folder_ + "/" + name;
  struct stat info {};
  // Directories and files over 64 MiB are turned away before any byte is read.
  if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > kMostFileBytes)
    return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  SiteFile found;
  found.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  found.contentType = ContentTypeOf(name);
  return found;
}

}  // namespace ct::classroom
