// Numbers as text: the shortest decimal form that reads back as the same double (CSV), and
// a fixed number of decimals (tables).
#pragma once

#include <string>

namespace ct::cli {

std::string ShortestText(double value);
std::string FixedText(double value, int decimals);

}  // namespace ct::cli
