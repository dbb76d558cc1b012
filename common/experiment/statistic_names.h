// The names of the statistics a precision run may aim at: a measure and its place, each part
// a whole number within its range ("NAME:8", "NAME:2:5").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/setting_table.h"

namespace ct::experiment {

// "NAME:8" -> {"NAME", {8}}: the measure and each part of its place, where the
// name has that measure and `places` parts, each from 1 to its most.
struct StatisticName {
  std::string measure;
  std::vector<int> place;
};

inline std::optional<StatisticName> ReadStatisticName(std::string_view name,
                                                      const std::vector<int>& most) {
  StatisticName read;
  const auto colon = name.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  read.measure = std::string(name.substr(0, colon));
  std::string_view rest = name.substr(colon + 1);
  for (std::size_t part = 0; part < most.size(); ++part) {
    const auto next = rest.find(':');
    if ((next == std::string_view::npos) != (part + 1 == most.size())) return std::nullopt;
    const auto digits = ReadDigits(rest.substr(0, next));
    if (!digits || *digits < 1 || *digits > static_cast<std::uint64_t>(most[part]))
      return std::nullopt;
    read.place.push_back(static_cast<int>(*digits));
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  return read;
}

}  // namespace ct::experiment
