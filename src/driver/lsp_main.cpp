// vornix-ls: the language server alone, for editors that start a server by its own name. It
// speaks the protocol on standard input and output whatever its arguments (clients often pass
// --stdio); its log goes to standard error.

#include <unistd.h>

#include <csignal>
#include <iostream>

#include "lsp/server_loop.h"

int main() {
  std::signal(SIGPIPE, SIG_IGN);  // a client that goes away ends the session, not the process
  return vornix::runLanguageServer(STDIN_FILENO, STDOUT_FILENO, std::cerr);
}
