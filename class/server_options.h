// The class server's command line: the port (8080 unless told), the data folder its database
// lives in (systemd's state folder, else ~/.local/state/clarvel-tamsel-class), the site it
// serves (the package's, beside the program), the address it listens on (every interface, so
// that a class on the same network reaches it; 127.0.0.1 behind a reverse proxy), the address
// students are told to open where the proxy's differs, and the threads that run the jobs. A
// value it does not take is refused with one line naming the option, exit status 2.
#pragma once

#include <optional>
#include <string>

#include "common/setting_table.h"

namespace ct::classroom {

inline constexpr std::string_view kProgram = "clarvel-tamsel-class";
inline constexpr WholeSetting<int> kPortSetting{"--port", "port", 1, 65535, 8080};
inline constexpr WholeSetting<int> kComputeThreadsSetting{"--threads", "threads", 1, 256, 2};

struct ServerOptions {
  int port = kPortSetting.standard;
  std::string data;  // the folder of the database
  std::string site;  // the folder of the pages served
  std::string bind = "0.0.0.0";
  std::string publicAddress;  // "https://school.example/class/": what students open
  bool behindProxy = false;   // the client's address from X-Forwarded-For, from loopback alone
  int threads = kComputeThreadsSetting.standard;
};

// What main() does with the command line: run with the options, or exit with a status (0
// after --help or --version, 2 after a refusal, its line printed).
struct ReadOptions {
  std::optional<ServerOptions> options;
  int status = 0;
};

ReadOptions ReadServerOptions(int argc, char** argv);

// The standard data folder: $STATE_DIRECTORY (systemd's), else $XDG_STATE_HOME or
// ~/.local/state, with the program's name.
std::string StandardDataFolder();

// The standard site: share/clarvel-tamsel/site beside the program's bin/ folder.
std::string StandardSiteFolder(const char* argv0);

}  // namespace ct::classroom
