#include "lsp/server_loop.h"

#include "common/file_system.h"
#include "lsp/language_server.h"
#include "lsp/transport/byte_stream.h"
#include "lsp/transport/fd_stream.h"
#include "lsp/transport/message_loop.h"
#include "lsp/transport/message_writer.h"
#include "lsp/workspace/program_checker.h"

namespace vornix {

int serveLanguageProtocol(ByteSource& input, ByteSink& output, DocumentChecker& checker,
                          FileSystem& fs, std::ostream& log) {
  MessageWriter writer(output);
  LanguageServer server(checker, fs, writer, log);
  runMessageLoop(input, server);
  return server.exitStatus();
}

int runLanguageServer(int inputFd, int outputFd, std::ostream& log) {
  FdSource input(inputFd);
  FdSink output(outputFd);
  ProgramChecker checker;
  RealFileSystem fs;
  return serveLanguageProtocol(input, output, checker, fs, log);
}

}  // namespace vornix
