/*
 * Starts a program with posix_spawn, its input empty and its output and errors sent to files in
 * the temporary folder, then collects its status and reads those files back. The constructor
 * spawns, Wait reaps the process and removes the files, and the destructor kills and reaps a tool
 * that is still uncollected. WaitFor polls through Await before it reaps. Folders from FreshFolder
 * go into one shared list, which removes them at program exit.
 */
#include "tests/cli/tool_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace ct::cli::testing {

RunningTool::RunningTool(const std::string& executable, const std::vector<std::string>& arguments,
                         StandardOutput output) {
  // The process id keeps the names apart between test programs running at once, the counter
  // between the runs of one program.
  static int runNumber = 0;
  const std::string base =
      std::filesystem::temp_directory_path() /
      ("ct-cli-run-" + std::to_string(::getpid()) + "-" + std::to_string(runNumber++));
  outPath_ = base + ".out";
  errPath_ = base + ".err";

  std::vector<std::string> words{executable};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // posix_spawn wants pointers to writable text with a null at the end. They point into words,
  // which must not change before the spawn.
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipeEnds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  switch (output) {
    case StandardOutput::File:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
      break;
    case StandardOutput::DeviceFull:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
      break;
    case StandardOutput::ClosedPipe:
      if (::pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
      ::close(pipeEnds[0]);  // nobody will read
      // The child gets the writing end as its standard output and drops the spare descriptor; with
      // no reader left, its writes raise SIGPIPE or fail with EPIPE.
      posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
      posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
      break;
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The tool starts with the signal dispositions a shell gives it, whatever the test's are.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A child inherits blocked signals too, and a signal the test had blocked would then stay
  // pending in the tool.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const int spawned =
      posix_spawn(&child_, executable.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  // posix_spawn returns its error instead of setting errno. The throw comes after everything above
  // is released, as ~RunningTool does not run when the constructor throws.
  if (spawned != 0) throw std::runtime_error("cannot start " + executable);
}

RunningTool::~RunningTool() {
  // After Wait child_ is -1, and kill would take that as every process it may signal.
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    Wait();
  }
}

void RunningTool::Signal(int signal) const {
  ::kill(child_, signal);
}

std::string RunningTool::ErrorsSoFar() const {
  return ReadFile(errPath_);
}

ToolRun RunningTool::Wait() {
  int status = 0;
  ::waitpid(child_, &status, 0);
  child_ = -1;
  ToolRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // With /dev/full or the pipe no output file was made, so this reads as empty and the removal
  // below finds nothing to do.
  run.out = ReadFile(outPath_);
  run.err = ReadFile(errPath_);
  std::filesystem::remove(outPath_);
  std::filesystem::remove(errPath_);
  return run;
}

std::optional<ToolRun> RunningTool::WaitFor(std::chrono::milliseconds limit) {
  // Looks without reaping, so that Wait collects the status.
  const bool ended = Await(
      [&] {
        // waitid returns 0 also while the tool is still running; si_pid, zeroed here, then stays 0
        // and tells the two apart.
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) ==
                   0 &&
               info.si_pid != 0;
      },
      limit);
  if (!ended) return std::nullopt;
  return Wait();
}

ToolRun RunTool(const std::string& executable, const std::vector<std::string>& arguments) {
  return RunningTool(executable, arguments).Wait();
}

bool Await(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  // The condition is checked before the clock, so even a limit of zero gives it one try.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A file that cannot be opened reads as empty text, with no error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// The folders the tests made; each test program leaves none of them behind.
class FoldersMade {
 public:
  ~FoldersMade() {
    for (const std::filesystem::path& folder : folders_) {
      // The error_code form reports instead of throwing, as an exception leaving a destructor
      // would end the program.
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  }
  void Add(const std::filesystem::path& folder) {
    if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end())
      folders_.push_back(folder);
  }

 private:
  std::vector<std::filesystem::path> folders_;
};

FoldersMade& Made() {
  static FoldersMade made;
  return made;
}

}  // namespace

std::string FreshFolder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("ct-cli-" + std::to_string(::getpid()) + "-" + name);
  // Clears what an earlier call with the same name, or an earlier program with the same process
  // id, left there.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Made().Add(folder);
  return folder.string();
}

}  // namespace ct::cli::testing
