#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "common/console_buffer.h"
#include "common/file_system.h"
#include "common/keyboard.h"
#include "common/standard_streams.h"
#include "driver/run.h"

namespace {

// Puts the console buffer under std::cout for the life of the run and takes it out again, so
// that nothing can reach the buffer once it is gone.
class ConsoleInstallation {
 public:
  explicit ConsoleInstallation(std::streambuf& buffer) : previous_(std::cout.rdbuf(&buffer)) {}
  ~ConsoleInstallation() {
    std::cout.flush();
    std::cout.rdbuf(previous_);
  }
  ConsoleInstallation(const ConsoleInstallation&) = delete;
  ConsoleInstallation& operator=(const ConsoleInstallation&) = delete;

 private:
  std::streambuf* previous_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!vornix::openClosedStandardStreams()) return vornix::kNoLog;
  // A console reader that goes away (a pipe into head, say) must not cost the log: writes to a
  // closed pipe then fail quietly instead of killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  vornix::ConsoleBuffer console(STDOUT_FILENO);
  ConsoleInstallation installation(console);
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  vornix::RealFileSystem fs;
  vornix::TerminalKeyboard keyboard;
  vornix::Streams streams{std::cout, std::cerr, isatty(STDERR_FILENO) == 1, std::getenv("NO_COLOR"),
                          std::getenv("TERM")};
  int status = vornix::runProgram(arguments, fs, keyboard, streams);
  std::cout.flush();
  std::cerr.flush();
  return status;
}
