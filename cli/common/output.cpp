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

namespace {

constexpr std::string_view kWritableFile =
    "a file in an existing, writable folder, or a device such as /dev/null";

// Whether the path, followed through its links, names an open descriptor of the tool rather
// than a file: /dev/stdout, /dev/fd/N, /proc/self/fd/N and links to them.
bool NamesADescriptor(const std::string& path) {
  std::string at = path;
  for (int link = 0; link < 16; ++link) {
    if (at.starts_with("/dev/fd/") || at.starts_with("/proc/self/fd/") ||
        (at.starts_with("/proc/") && at.find("/fd/") != std::string::npos))
      return true;
    std::vector<char> target(4096);
    const ssize_t length = ::readlink(at.c_str(), target.data(), target.size() - 1);
    if (length < 0) return false;
    std::string next(target.data(), static_cast<std::size_t>(length));
    if (!next.starts_with("/")) next = at.substr(0, at.rfind('/') + 1) + next;
    at = next;
  }
  return false;
}

enum class WriteOutcome { Done, ClosedPipe, Failed };

// Writes all of text to the descriptor. A signal that asks the tool to stop ends the writing
// (a write to a slow reader returns early at a signal); any other goes on.
WriteOutcome WriteAll(int descriptor, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    StopIfInterrupted();
    const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EPIPE) return WriteOutcome::ClosedPipe;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return WriteOutcome::Failed;
    }
    written += static_cast<std::size_t>(n);
  }
  return WriteOutcome::Done;
}

}  // namespace

void ReportClosedPipesAsErrors() {
  std::signal(SIGPIPE, SIG_IGN);
}

void WriteToStandardOutput(std::string_view text) {
  StopIfInterrupted();
  switch (WriteAll(STDOUT_FILENO, text)) {
    case WriteOutcome::Done:
      return;
    case WriteOutcome::ClosedPipe:
      throw ClosedPipe();
    case WriteOutcome::Failed:
      throw WriteError(std::string("cannot write standard output: ") + std::strerror(errno));
  }
}

AtomicOutput::AtomicOutput(std::string option, const std::optional<std::string>& path)
    : option_(std::move(option)), path_(path.value_or("-")) {
  if (path_.empty())
    throw UsageError(option_ + ": '' is not allowed; allowed: " + std::string(kWritableFile));
  if (path_ == "-") return;
  struct stat status {};
  const bool exists = ::stat(path_.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode))
    throw UsageError(option_ + ": cannot write '" + path_ +
                     "': it is a folder; allowed: " + std::string(kWritableFile));
  if (exists && (!S_ISREG(status.st_mode) || NamesADescriptor(path_))) {
    descriptor_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    if (descriptor_ < 0) {
      throw UsageError(option_ + ": cannot write '" + path_ + "': " + std::strerror(errno) +
                       "; allowed: " + std::string(kWritableFile));
    }
    direct_ = true;
    return;
  }
  // The file the path leads to, so that a link stays a link.
  target_ = path_;
  if (exists) {
    if (char* resolved = ::realpath(path_.c_str(), nullptr)) {
      target_ = resolved;
      std::free(resolved);
    }
  }
  std::vector<char> pattern(target_.begin(), target_.end());
  const std::string suffix = ".partial-XXXXXX";
  pattern.insert(pattern.end(), suffix.begin(), suffix.end());
  pattern.push_back('\0');
  {
    // A second Ctrl-C must not come between creating the file and registering it.
    const SignalsHeldBack held;
    descriptor_ = ::mkstemp(pattern.data());
    if (descriptor_ >= 0) registration_.emplace(pattern.data());
  }
  if (descriptor_ < 0) {
    throw UsageError(option_ + ": cannot write '" + path_ + "': " + std::strerror(errno) +
                     "; allowed: " + std::string(kWritableFile));
  }
  temporaryPath_ = pattern.data();
  const mode_t mask = ::umask(0);  // read the mask, then put it back
  ::umask(mask);
  ::fchmod(descriptor_, 0666 & ~mask);
}

AtomicOutput::~AtomicOutput() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
}

void AtomicOutput::Fail(const std::string& reason) {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  throw WriteError(option_ + ": cannot write '" + path_ + "': " + reason);
}

void AtomicOutput::Write(std::string_view text) {
  if (direct_) {
    StopIfInterrupted();
    switch (WriteAll(descriptor_, text)) {
      case WriteOutcome::Done:
        break;
      case WriteOutcome::ClosedPipe:
        throw ClosedPipe();
      case WriteOutcome::Failed:
        Fail(std::strerror(errno));
    }
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0) Fail(std::strerror(errno));
    written_ = true;
    return;
  }
  if (temporaryPath_.empty()) {
    WriteToStandardOutput(text);
    return;
  }
  StopIfInterrupted();
  // The data must be on the disk before the rename, or a crash could leave an empty file in
  // place of the old one; fsync and close report what the writes could not, e.g. a full disk
  // on a file system that allocates late.
  if (WriteAll(descriptor_, text) != WriteOutcome::Done || ::fsync(descriptor_) != 0)
    Fail(std::strerror(errno));
  const int closed = ::close(descriptor_);
  descriptor_ = -1;
  if (closed != 0) Fail(std::strerror(errno));
  written_ = true;
}

void AtomicOutput::Publish() {
  if (temporaryPath_.empty()) return;
  if (!written_) Fail("nothing was written");
  if (::rename(temporaryPath_.c_str(), target_.c_str()) != 0) Fail(std::strerror(errno));
  registration_.reset();
  temporaryPath_.clear();
}

void AtomicOutput::Commit(std::string_view text) {
  Write(text);
  PublishTogether({this});
}

void PublishTogether(std::initializer_list<AtomicOutput*> outputs) {
  const SignalsHeldBack held;
  StopIfInterrupted();
  for (AtomicOutput* output : outputs)
    output->Publish();
}

void ReportSeed(std::string_view program, std::uint64_t seed) {
  std::fprintf(stderr, "%s: seed %llu\n", std::string(program).c_str(),
               static_cast<unsigned long long>(seed));
}

}  // namespace ct::cli
