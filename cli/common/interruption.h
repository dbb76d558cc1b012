// Ctrl-C and kill while a tool runs. The first SIGINT or SIGTERM only raises a flag: the
// workers see it between two periods and stop, the main thread joins them, the result files'
// temporary files are removed, one line is printed and the tool exits with 128 + the signal
// (130, 143). A second signal does at once, inside the handler, the little that is safe
// there: it removes the temporary files still registered, prints the line and exits.
#pragma once

#include <stdexcept>
#include <string_view>

namespace ct::cli {

// Thrown where a job, a merge or a write sees the flag; main's frame turns it into the
// interrupted exit status.
class Interrupted : public std::runtime_error {
 public:
  Interrupted() : std::runtime_error("interrupted") {}
};

// Installs the handlers of SIGINT and SIGTERM for the named program. Blocking system calls
// are not restarted, so a write to a slow pipe or the open of a FIFO returns at the signal.
void InstallInterruptionHandlers(std::string_view program);

// The signal that asked the tool to stop, or 0. Safe to read from any thread.
int InterruptingSignal();
inline bool InterruptionRequested() {
  return InterruptingSignal() != 0;
}
// Throws Interrupted once a signal has asked the tool to stop.
inline void StopIfInterrupted() {
  if (InterruptionRequested()) throw Interrupted();
}

// As a signal would; for tests of the steps that look at the flag.
void RequestInterruption(int signal);
void ClearInterruption();

// Prints "<program>: interrupted by SIGINT" (or SIGTERM) once, whoever comes first: the
// main thread after cleaning up, or the handler of a second signal. Returns the exit status.
int ReportInterruption();

// A temporary file that the handler of a second signal removes. Paths are kept in fixed
// buffers, so the handler touches no allocated memory; a path too long for them is only
// removed by its owner.
class TemporaryFileRegistration {
 public:
  explicit TemporaryFileRegistration(const char* path);
  ~TemporaryFileRegistration();
  TemporaryFileRegistration(const TemporaryFileRegistration&) = delete;
  TemporaryFileRegistration& operator=(const TemporaryFileRegistration&) = delete;

 private:
  int slot_ = -1;
};

// While one lives, the first signal already ends the tool at once, as a second one would: for
// steps that may wait in the kernel (a shard read from a FIFO, a pipe or a slow disk) and have
// no workers to stop, where a flag looked at before the wait could be raised just after the
// look and never seen. Throws Interrupted if a signal came before it.
class StopAtOnceOnSignal {
 public:
  StopAtOnceOnSignal();
  ~StopAtOnceOnSignal();
  StopAtOnceOnSignal(const StopAtOnceOnSignal&) = delete;
  StopAtOnceOnSignal& operator=(const StopAtOnceOnSignal&) = delete;
};

// Holds SIGINT and SIGTERM back while results are put in place, so that the files are either
// all renamed or, if a signal came first, none is.
class SignalsHeldBack {
 public:
  SignalsHeldBack();
  ~SignalsHeldBack();
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;
};

}  // namespace ct::cli
