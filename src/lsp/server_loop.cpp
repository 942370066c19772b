#include "lsp/server_loop.h"

#include "common/file_system.h"
#include "lsp/byte_stream.h"
#include "lsp/fd_stream.h"
#include "lsp/language_server.h"
#include "lsp/message_reader.h"
#include "lsp/message_writer.h"
#include "lsp/program_checker.h"

namespace vornix {

int serveLanguageProtocol(ByteSource& input, ByteSink& output, DocumentChecker& checker,
                          FileSystem& fs, std::ostream& log) {
  MessageReader reader(input);
  MessageWriter writer(output);
  LanguageServer server(checker, fs, writer, log);
  while (!server.finished()) {
    // Checks wait until the editor pauses: a burst of changes is checked once, at its end.
    if (!reader.hasBufferedInput() && !input.hasPendingInput()) server.checkChangedDocuments();
    if (server.finished()) break;
    MessageReader::Frame frame = reader.next();
    switch (frame.status) {
      case MessageReader::Status::Message:
        server.handleMessage(frame.body);
        break;
      case MessageReader::Status::Malformed:
      case MessageReader::Status::TooLarge:
        server.handleBadFrame(frame.problem);
        break;
      case MessageReader::Status::End:
        server.handleEndOfInput(frame.problem);
        break;
    }
  }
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
