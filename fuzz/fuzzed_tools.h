// The two tools' traits, as their main() files use them, and how a fuzzer's input picks one
// and splits into parts: its first byte names the tool (even: clarvel-cli, odd: tamsel-cli),
// the rest falls into parts at each NUL byte, which neither JSON text nor a command-line word
// can hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/clarvel/clarvel_tool.h"
#include "cli/common/tool.h"
#include "cli/tamsel/tamsel_tool.h"

namespace ct::fuzz {

using ct::cli::clarvel::ClarvelTool;
using ct::cli::tamsel::TamselTool;

// The input after its first byte, split at NUL bytes into at most `most` parts (the last part
// keeps any further NULs).
inline std::vector<std::string> Parts(const std::uint8_t* data, std::size_t size,
                                      std::size_t most) {
  std::vector<std::string> parts;
  if (size <= 1) return parts;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (parts.size() + 1 < most) {
    const std::size_t nul = rest.find('\0');
    if (nul == std::string_view::npos) break;
    parts.emplace_back(rest.substr(0, nul));
    rest.remove_prefix(nul + 1);
  }
  parts.emplace_back(rest);
  return parts;
}

}  // namespace ct::fuzz
