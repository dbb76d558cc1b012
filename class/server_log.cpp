/*
 * Each line is built in full before the lock is taken, so threads queue only for the write and
 * flush, and their lines do not mix.
 */
#include "class/server_log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace ct::classroom {

void LogLine(std::string_view line) {
  static std::mutex mutex;
  std::string shown = "clarvel-tamsel-class: ";
  for (const char c : line)
    shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  shown += '\n';
  const std::lock_guard lock(mutex);
  std::fwrite(shown.data(), 1, shown.size(), stderr);
  std::fflush(stderr);
}

}  // namespace ct::classroom
