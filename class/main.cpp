// clarvel-tamsel-class: the class server. Students join a teacher's class with a code, predict,
// run the program page at the class's settings with the seed it gives, and the server runs
// each job again itself, keeps it, and pools the class's runs live on the projector.
#include <csignal>
#include <cstdio>
#include <exception>

#include "class/class_server.h"
#include "class/server_log.h"
#include "class/server_options.h"

int main(int argc, char** argv) {
  using namespace ct::classroom;
  const ReadOptions read = ReadServerOptions(argc, argv);
  if (!read.options) return read.status;
  std::signal(SIGPIPE, SIG_IGN);
  try {
    ClassServer server(*read.options);
    std::printf(
        "%s: listening on %s:%d; students open %s and the teacher %s; data in %s "
        "(%zu classes kept)\n",
        std::string(kProgram).c_str(), read.options->bind.c_str(), read.options->port,
        server.StudentAddress().c_str(), server.TeacherAddress().c_str(),
        read.options->data.c_str(), server.ClassesKept());
    std::fflush(stdout);
    server.Run();
  } catch (const std::exception& error) {
    LogLine(error.what());
    return 1;
  }
  return 0;
}
