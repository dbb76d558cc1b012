// The models of the registry, as their tools' main() files use them, and how a fuzzer's input
// picks one and splits into parts: its first byte names the model (its value modulo their
// number, in the registry's order), the rest falls into parts at each NUL byte, which neither
// JSON text nor a command-line word can hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/common/tool.h"
#include "registry/models.h"

namespace ct::fuzz {

using ct::registry::Models;

// Calls f(Model{}) for the model the input's first byte picks.
template <class F>
void WithPickedModel(const std::uint8_t* data, std::size_t size, F&& f) {
  if (size == 0) return;
  std::size_t index = 0;
  const std::size_t picked = data[0] % Models::kCount;
  Models::ForEach([&](auto model) {
    if (index++ == picked) f(model);
  });
}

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
