#include "cli/common/partial_result.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ct::cli {

namespace {

[[noreturn]] void RefuseUnreadable(const std::string& file, int error) {
  ct::experiment::shard_file::Refuse(file, std::string("cannot be read: ") + std::strerror(error));
}

}  // namespace

// A file the system will not give is refused with the system's reason, so that a user on a
// cluster sees at once whether a shard is missing, unreadable or a folder. A wait that a
// signal ends goes on, unless the signal asked the merge to stop.
nlohmann::json ReadShardFile(const std::string& file) {
  int fd = -1;
  while ((fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR)
    StopIfInterrupted();
  if (fd < 0) RefuseUnreadable(file, errno);
  std::string text;
  char buffer[1 << 16];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    const int error = errno;
    if (error == EINTR && !InterruptionRequested()) continue;
    ::close(fd);
    StopIfInterrupted();
    RefuseUnreadable(file, error);
  }
  ::close(fd);
  return ct::experiment::shard_file::Parse(file, text);
}

}  // namespace ct::cli
