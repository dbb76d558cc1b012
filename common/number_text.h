// Numbers as the tools' files write them: the shortest text that reads back as the same
// double (CSV, settings) and a fixed number of decimals (tables), byte for byte the same on
// every front end. The browser's C++ library has no floating-point to_chars, so there the
// shortest text is found with the C library's exact printf and strtod instead; both ways
// give the same text (checked natively against to_chars).
#pragma once

#include <string>

namespace ct {

// "0.15", "4.58", "3", "1e-05", "1.234e+23": the fewest significant digits that read back
// exactly, in fixed or scientific form, whichever is shorter (fixed on a tie), as
// std::to_chars writes a double.
std::string ShortestText(double value);

// The same text found with printf and strtod alone, for the browser and for the test that
// compares it with to_chars.
std::string ShortestTextByPrintf(double value);

// A fixed number of decimals, halves to even as printf rounds them: every digit of the
// integral part, however large.
std::string FixedText(double value, int decimals);

}  // namespace ct
