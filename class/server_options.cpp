/*
 * Turns the command line into server options or an exit status. The environment and the program's
 * path supply the folders first, CLI11 then overwrites whatever the user gave, and the checks it
 * leaves undone follow: port and thread count through their settings, then the data folder and the
 * public address. The first value refused ends the reading with one line on standard error and
 * status 2, so a filled result holds options that passed the checks here.
 */
#include "class/server_options.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "common/report/version.h"

namespace ct::classroom {

std::string StandardDataFolder() {
  if (const char* state = std::getenv("STATE_DIRECTORY"); state && *state) {
    // systemd may give several, separated by colons: the first is the server's.
    const std::string folders(state);
    // Without a colon find gives npos and the whole text is kept. This folder is used as it
    // stands, while the two fallbacks below append the program's name.
    return folders.substr(0, folders.find(':'));
  }
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
    return std::string(xdg) + "/" + std::string(kProgram);
  // With HOME unset or empty the folder is relative to the working directory.
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/state/" + std::string(kProgram);
}

std::string StandardSiteFolder(const char* argv0) {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // The error_code overloads report a failure instead of throwing, so argv0 is tried where the
  // link cannot be read.
  if (error) program = std::filesystem::absolute(argv0 ? argv0 : ".", error);
  // A program at /usr/bin/x goes up to /usr/bin, then /usr, which gives
  // /usr/share/clarvel-tamsel/site.
  return (program.parent_path().parent_path() / "share" / "clarvel-tamsel" / "site").string();
}

ReadOptions ReadServerOptions(int argc, char** argv) {
  ServerOptions options;
  options.data = StandardDataFolder();
  options.site = StandardSiteFolder(argc > 0 ? argv[0] : nullptr);
  // Kept as text so that the settings' own Read and Refusal judge them below, not CLI11's number
  // conversion.
  std::string port = kPortSetting.StandardText();
  std::string threads = kComputeThreadsSetting.StandardText();

  CLI::App app(
      "The class server of Clarvel, Tamsel2 and Tamsel1: students join a class with a "
      "code, predict and run the program page, and the server runs every job again "
      "from its settings and seed, keeps it in its database and pools the class's "
      "runs live on the teacher's projector.",
      std::string(kProgram));
  app.set_version_flag("--version", std::string(kProgram) + " " + std::string(report::kVersion));
  app.add_option("--port", port,
                 "the port it listens on: " + kPortSetting.Allowed() + " (default " +
                     kPortSetting.StandardText() + ")");
  app.add_option("--data", options.data,
                 "the folder of its database, made where it is missing (default: systemd's "
                 "state folder, else ~/.local/state/clarvel-tamsel-class)");
  app.add_option("--site", options.site,
                 "the folder of the pages it serves (default: share/clarvel-tamsel/site beside "
                 "the program's folder, /usr/share/clarvel-tamsel/site when installed)");
  app.add_option("--bind", options.bind,
                 "the address it listens on (default 0.0.0.0, every interface; 127.0.0.1 "
                 "behind a reverse proxy)");
  app.add_option("--public-address", options.publicAddress,
                 "the address students open, where a reverse proxy's differs from this "
                 "machine's (default: http://<this machine's address>:<port>/)");
  app.add_flag("--behind-proxy", options.behindProxy,
               "take a client's address from X-Forwarded-For, on connections from this "
               "machine alone (for the limits per address)");
  app.add_option("--threads", threads,
                 "threads that run the students' jobs: " + kComputeThreadsSetting.Allowed() +
                     " (default " + kComputeThreadsSetting.StandardText() + ")");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 throws for --help and --version too, with exit code 0; exit() prints their text.
    if (error.get_exit_code() == 0) return {std::nullopt, app.exit(error)};
    std::fprintf(stderr, "%s: %s (see %s --help for the options and their values)\n",
                 std::string(kProgram).c_str(), error.what(), std::string(kProgram).c_str());
    return {std::nullopt, 2};
  }
  const auto refuse = [&](const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", std::string(kProgram).c_str(), line.c_str());
    return ReadOptions{std::nullopt, 2};
  };
  const auto portValue = kPortSetting.Read(port);
  if (!portValue) return refuse(kPortSetting.Refusal(kPortSetting.option, port));
  const auto threadsValue = kComputeThreadsSetting.Read(threads);
  if (!threadsValue)
    return refuse(kComputeThreadsSetting.Refusal(kComputeThreadsSetting.option, threads));
  options.port = *portValue;
  options.threads = *threadsValue;
  // Also reached when STATE_DIRECTORY starts with a colon, which leaves the standard folder empty.
  if (options.data.empty()) return refuse("--data: '' is not allowed; allowed: a folder");
  if (!options.publicAddress.empty() && !options.publicAddress.starts_with("http://") &&
      !options.publicAddress.starts_with("https://")) {
    return refuse(setting_text::Refusal("--public-address", options.publicAddress, "is not allowed",
                                        "an http:// or https:// address"));
  }
  if (!options.publicAddress.empty() && !options.publicAddress.ends_with("/"))
    options.publicAddress += "/";
  return {std::move(options), 0};
}

}  // namespace ct::classroom
