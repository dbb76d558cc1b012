// The pages the class server serves: the site's files from one folder, by plain names alone
// (letters, digits, '.', '-', '_' and '/' between names; nothing that climbs out), the
// student's page at "/". Every answer says what it holds and carries the headers that keep a
// page to its own origin: a content security policy that lets it load and connect to this
// server alone, no framing, no referrer, no sniffing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ct::classroom {

inline constexpr std::string_view kStudentPage = "join.html";

// Pages may run WebAssembly, draw the plots' own style elements and pictures of data, and
// reach nothing but this server.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; font-src 'self'; connect-src 'self'; worker-src 'self'; "
    "manifest-src 'self'; object-src 'none'; base-uri 'none'; form-action 'self'; "
    "frame-ancestors 'none'";

// The headers every answer carries, the page's or the interface's.
std::vector<std::pair<std::string_view, std::string_view>> SecurityHeaders();

struct SiteFile {
  std::string body;
  std::string_view contentType;
};

class StaticSite {
 public:
  explicit StaticSite(std::string folder) : folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }

  // Whether the folder holds the student's page.
  bool Holds() const;

  // The file a request's path names (its query left out), or none.
  std::optional<SiteFile> Find(std::string_view target) const;

 private:
  std::string folder_;
};

// The type of a file by its name's ending.
std::string_view ContentTypeOf(std::string_view name);

}  // namespace ct::classroom
