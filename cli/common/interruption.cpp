#include "cli/common/interruption.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace ct::cli {

namespace {

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

std::atomic<int> interruptingSignal{0};
std::atomic<bool> lineWritten{false};
std::atomic<bool> stopAtOnce{false};

// The program's name for the line, copied before any handler is installed.
std::array<char, 64> programName{};

struct TemporaryFileSlot {
  std::atomic<bool> used{false};
  std::array<char, 4200> path{};
};
std::array<TemporaryFileSlot, 4> temporaryFiles;

// Appends text to a fixed buffer, as far as it goes; usable inside a handler.
std::size_t Append(char* buffer, std::size_t at, std::size_t size, const char* text) {
  while (*text != '\0' && at < size)
    buffer[at++] = *text++;
  return at;
}

void WriteInterruptedLine(int signal) {
  if (lineWritten.exchange(true)) return;
  char line[160];
  std::size_t length = Append(line, 0, sizeof line - 1, programName.data());
  length = Append(line, length, sizeof line - 1, ": interrupted by ");
  length = Append(line, length, sizeof line - 1, signal == SIGINT ? "SIGINT" : "SIGTERM");
  line[length++] = '\n';
  const ssize_t ignored = ::write(STDERR_FILENO, line, length);
  (void)ignored;  // nothing more can be said if standard error is gone
}

extern "C" void OnInterruptingSignal(int signal) {
  int none = 0;
  if (interruptingSignal.compare_exchange_strong(none, signal) && !stopAtOnce.load()) return;
  // A second signal, or one where the tool may be waiting in the kernel: out now. Only
  // async-signal-safe calls from here on.
  for (TemporaryFileSlot& slot : temporaryFiles) {
    if (slot.used.load()) ::unlink(slot.path.data());
  }
  WriteInterruptedLine(signal);
  ::_exit(128 + signal);
}

}  // namespace

void InstallInterruptionHandlers(std::string_view program) {
  const std::size_t length = std::min(program.size(), programName.size() - 1);
  std::copy_n(program.data(), length, programName.data());
  programName[length] = '\0';
  struct sigaction action {};
  action.sa_handler = OnInterruptingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked write or open returns at the signal
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

int InterruptingSignal() {
  return interruptingSignal.load(std::memory_order_relaxed);
}

void RequestInterruption(int signal) {
  int none = 0;
  interruptingSignal.compare_exchange_strong(none, signal);
}

void ClearInterruption() {
  interruptingSignal = 0;
  lineWritten = false;
}

int ReportInterruption() {
  const int signal = interruptingSignal.load();
  WriteInterruptedLine(signal);
  return 128 + signal;
}

TemporaryFileRegistration::TemporaryFileRegistration(const char* path) {
  const std::size_t length = std::strlen(path);
  for (std::size_t i = 0; i < temporaryFiles.size(); ++i) {
    TemporaryFileSlot& slot = temporaryFiles[i];
    if (slot.used.load() || length >= slot.path.size()) continue;
    std::memcpy(slot.path.data(), path, length + 1);
    slot.used.store(true);  // after the path is complete
    slot_ = static_cast<int>(i);
    return;
  }
}

TemporaryFileRegistration::~TemporaryFileRegistration() {
  if (slot_ >= 0) temporaryFiles[static_cast<std::size_t>(slot_)].used.store(false);
}

StopAtOnceOnSignal::StopAtOnceOnSignal() {
  stopAtOnce.store(true);
  // A signal before the store only raised the flag; one after it ends the tool in the handler.
  if (InterruptionRequested()) {
    stopAtOnce.store(false);
    throw Interrupted();
  }
}

StopAtOnceOnSignal::~StopAtOnceOnSignal() {
  stopAtOnce.store(false);
}

SignalsHeldBack::SignalsHeldBack() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

SignalsHeldBack::~SignalsHeldBack() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

}  // namespace ct::cli
