// The class server's log: one line each on standard error (the journal's, under systemd),
// from any thread, its control characters shown as '?' so that no request can write a line
// of its own.
#pragma once

#include <string_view>

namespace ct::classroom {

void LogLine(std::string_view line);

}  // namespace ct::classroom
