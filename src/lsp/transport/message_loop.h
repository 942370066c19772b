#pragma once

#include <string>
#include <string_view>

namespace vornix {

class ByteSource;

// What the loop hands the frames of the input to.
class MessageHandler {
 public:
  virtual ~MessageHandler() = default;
  // One message body as it arrived.
  virtual void handleMessage(std::string_view body) = 0;
  // A frame the reader could not use.
  virtual void handleBadFrame(const std::string& problem) = 0;
  // The input has ended (`problem` says what was cut short, if anything).
  virtual void handleEndOfInput(const std::string& problem) = 0;
  // No more input is waiting: the editor has paused.
  virtual void handlePause() = 0;
  // The session is over; the loop stops.
  virtual bool finished() const = 0;
};

// Reads framed messages from `input` and hands them to `handler` until it has finished.
void runMessageLoop(ByteSource& input, MessageHandler& handler);

}  // namespace vornix
