// vornix-ls: the language server alone, for editors that start a server by its own name. It
// speaks the protocol on standard input and output whatever its other arguments (clients often
// pass --stdio); its log goes to standard error. --help and --version print and exit.

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string_view>

#include "common/version.h"
#include "lsp/server_loop.h"

namespace {

constexpr std::string_view kHelp =
    R"(Usage: vornix-ls [--stdio]

Serves the Language Server Protocol 3.17 for Vornix micro-programs on standard input and
output; its own log goes to standard error. Editors start it and talk to it: it checks each
open program as it is edited (nothing is written to disk) and offers diagnostics, hover, go to
definition, references, completion and document symbols. Other arguments are ignored.

Options:
  -h, --help     print this help and exit
  -V, --version  print the version and exit

The same server runs as 'Vornix --lsp'. See vornix-ls(1) and Vornix(1).
)";

}  // namespace

int main(int argc, char** argv) {
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--help" || argument == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (argument == "--version" || argument == "-V") {
      std::cout << "vornix-ls " << vornix::kVersion << '\n';
      return 0;
    }
  }
  std::signal(SIGPIPE, SIG_IGN);  // a client that goes away ends the session, not the process
  return vornix::runLanguageServer(STDIN_FILENO, STDOUT_FILENO, std::cerr);
}
