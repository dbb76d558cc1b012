// Texts that a user gave, shown in a line of the system's own: every byte that is not printable
// text (a control character such as NUL, a tab or a line break, DEL, or a byte that is no part
// of a UTF-8 character) shown as \xNN, so that a refusal stays one line, is not cut at a NUL by a
// caller that reads C strings, and decodes as UTF-8 in Python and R. Printable characters,
// those beyond ASCII included, and the backslash stay as they are, so that a text already
// shown so shows the same again.
#pragma once

#include <string>
#include <string_view>

namespace ct {

std::string PrintableText(std::string_view text);

}  // namespace ct
