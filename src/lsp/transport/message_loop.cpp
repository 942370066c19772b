/*
 * Turns each frame the reader yields into one handler call; the end of the input does not leave
 * the loop by itself, so handleEndOfInput has to bring finished() to true.
 */
#include "lsp/transport/message_loop.h"

#include "lsp/transport/byte_stream.h"
#include "lsp/transport/message_reader.h"

namespace vornix {

void runMessageLoop(ByteSource& input, MessageHandler& handler) {
  MessageReader reader(input);
  while (!handler.finished()) {
    if (!reader.hasBufferedInput() && !input.hasPendingInput()) handler.handlePause();
    // handlePause may itself finish the session, so this is asked again before another frame is
    // read.
    if (handler.finished()) break;
    MessageReader::Frame frame = reader.next();
    switch (frame.status) {
      case MessageReader::Status::Message:
        handler.handleMessage(frame.body);
        break;
      case MessageReader::Status::Malformed:
      case MessageReader::Status::TooLarge:
        handler.handleBadFrame(frame.problem);
        break;
      case MessageReader::Status::End:
        handler.handleEndOfInput(frame.problem);
        break;
    }
  }
}

}  // namespace vornix
