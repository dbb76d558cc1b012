// A line of the tools' CSV made of parts that may be empty (a schema's setting columns where a
// model has none in that place): the parts that hold anything, comma-separated.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ct::report {

inline std::string CsvLine(std::initializer_list<std::string_view> parts) {
  std::string line;
  for (const std::string_view part : parts) {
    if (part.empty()) continue;
    if (!line.empty()) line += ',';
    line += part;
  }
  return line;
}

}  // namespace ct::report
