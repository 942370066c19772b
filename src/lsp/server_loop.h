#pragma once

#include <iosfwd>

namespace vornix {

class ByteSink;
class ByteSource;
class DocumentChecker;
class FileSystem;

// Runs one language server session: reads framed messages from `input` until the exit
// notification or the end of the input, writes every answer and notification to `output`
// and its own log to `log`. Returns the exit status: 0 after shutdown and exit, 1 otherwise.
int serveLanguageProtocol(ByteSource& input, ByteSink& output, DocumentChecker& checker,
                          FileSystem& fs, std::ostream& log);

// The language server over two open file descriptors (standard input and output for an
// editor) with the checker and the real file system. Writing to a closed output must not
// raise SIGPIPE: the caller ignores it.
int runLanguageServer(int inputFd, int outputFd, std::ostream& log);

}  // namespace vornix
