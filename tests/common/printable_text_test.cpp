// What a user typed, shown in a line of the system's own: printable characters (beyond ASCII
// too) as they are, every other byte as \xNN, and a text shown so shows the same again.
#include <string>

#include <gtest/gtest.h>

#include "common/printable_text.h"

namespace {

TEST(PrintableText, ShowsEveryByteThatIsNoPrintableCharacterEscaped) {
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"Plain", "pyramid, 5%", "pyramid, 5%"},
      {"Empty", "", ""},
      {"Nul", std::string("pyr\0amid", 8), "pyr\\x00amid"},
      {"LineBreakAndTab", "a\nb\tc\r", "a\\x0ab\\x09c\\x0d"},
      {"Escape", "\x1b[31mred", "\\x1b[31mred"},
      {"Delete", "a\x7f", "a\\x7f"},
      {"BackslashStays", "a\\x00", "a\\x00"},
      {"TwoBytes", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"ThreeBytes", "\xe2\x82\xac 5", "\xe2\x82\xac 5"},
      {"FourBytes", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"ControlOfTheSecondBlock", "a\xc2\x85z", "a\\xc2\\x85z"},
      {"LineSeparator", "a\xe2\x80\xa8z", "a\\xe2\\x80\\xa8z"},
      {"Latin1", "caf\xe9", "caf\\xe9"},
      {"Overlong", "\xc0\xaf", "\\xc0\\xaf"},
      {"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"BeyondUnicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"CutShort", "ab\xe2\x82", "ab\\xe2\\x82"},
      {"LoneContinuation", "\x80x", "\\x80x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ct::PrintableText(c.text), c.shown) << c.name;
    EXPECT_EQ(ct::PrintableText(c.shown), c.shown) << c.name << ": shown again, the same";
  }
}

}  // namespace
