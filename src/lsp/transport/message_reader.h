#pragma once

#include <cstddef>
#include <string>

#include "lsp/transport/byte_stream.h"

namespace vornix {

// Splits a byte stream into the bodies of "Content-Length" framed messages. A header block is
// a series of "Name: value" lines, each ended by CR LF (a bare LF is accepted too), closed by
// an empty line; only Content-Length matters, the other headers are passed over. Garbage
// between messages is passed over like unknown header lines; a Content-Length header glued to
// the end of such garbage is still found, so the reader falls back into step with the writer.
class MessageReader {
 public:
  struct Limits {
    std::size_t maxHeaderBytes = 8 * 1024;
    std::size_t maxBodyBytes = 64 * 1024 * 1024;
  };

  enum class Status {
    Message,    // `body` holds one message
    Malformed,  // a header block without a usable Content-Length; skipped to the next one
    TooLarge,   // a body over the limit; its bytes were read and dropped
    End,        // the input ended (a message cut short by the end is dropped)
  };

  struct Frame {
    Status status = Status::End;
    std::string body;
    std::string problem;  // what was wrong, for Malformed, TooLarge and a truncated End
  };

  explicit MessageReader(ByteSource& source) : MessageReader(source, Limits{}) {}
  MessageReader(ByteSource& source, Limits limits) : source_(source), limits_(limits) {}

  Frame next();
  // True when bytes past the last frame are already buffered.
  bool hasBufferedInput() const { return begin_ < buffer_.size(); }

 private:
  enum class HeaderOutcome { Length, Unusable, End };

  HeaderOutcome readHeaders(std::size_t& length, std::string& problem);
  bool readLine(std::string& line, bool& oversized);
  bool fill();
  std::size_t take(std::size_t wanted, std::string* target);

  ByteSource& source_;
  Limits limits_;
  std::string buffer_;
  std::size_t begin_ = 0;  // first unread byte of buffer_
};

}  // namespace vornix
