#include "cli/common/output.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/common/option_values.h"

namespace ct::cli {

AtomicOutput::AtomicOutput(std::string option, std::string path)
    : option_(std::move(option)), path_(std::move(path)) {
  if (path_.empty() || path_ == "-") return;
  struct stat status {};
  if (::stat(path_.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    throw UsageError(option_ + ": cannot write '" + path_ + "': not a regular file");
  std::vector<char> pattern(path_.begin(), path_.end());
  const std::string suffix = ".partial-XXXXXX";
  pattern.insert(pattern.end(), suffix.begin(), suffix.end());
  pattern.push_back('\0');
  descriptor_ = ::mkstemp(pattern.data());
  if (descriptor_ < 0) {
    throw UsageError(option_ + ": cannot write '" + path_ + "': " + std::strerror(errno) +
                     "; allowed: a file in an existing, writable folder");
  }
  temporaryPath_ = pattern.data();
  const mode_t mask = ::umask(0);  // read the mask, then put it back
  ::umask(mask);
  ::fchmod(descriptor_, 0666 & ~mask);
}

AtomicOutput::~AtomicOutput() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    ::unlink(temporaryPath_.c_str());
  }
}

void AtomicOutput::Commit(const std::string& text) {
  if (descriptor_ < 0) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return;
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(descriptor_, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      throw UsageError(option_ + ": cannot write '" + path_ + "': " + std::strerror(errno));
    written += static_cast<std::size_t>(n);
  }
  const bool closed = ::close(descriptor_) == 0;
  descriptor_ = -1;
  if (!closed || ::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temporaryPath_.c_str());
    throw UsageError(option_ + ": cannot write '" + path_ + "': " + reason);
  }
}

void ReportSeed(std::string_view program, std::uint64_t seed) {
  std::fprintf(stderr, "%s: seed %llu\n", std::string(program).c_str(),
               static_cast<unsigned long long>(seed));
}

}  // namespace ct::cli
