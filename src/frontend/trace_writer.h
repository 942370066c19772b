#pragma once

#include <ostream>
#include <string_view>

#include "common/console_buffer.h"
#include "frontend/trace_buffer.h"

namespace vornix {

// Where the token trace goes: straight into the console buffer or a trace buffer when the
// stream writes to one (one room check a line), nowhere when the stream has no buffer at all (the
// language server checks with such a console: nobody reads its trace), through the stream
// otherwise.
class TraceWriter {
 public:
  explicit TraceWriter(std::ostream& console);
  // prefix, text and a line feed.
  void line(std::string_view prefix, std::string_view text) {
    if (buffer_) {
      buffer_->appendLine(prefix, text);
      return;
    }
    if (held_) {
      held_->appendLine(prefix, text);
      return;
    }
    if (console_.rdbuf() == nullptr) return;
    lineThroughStream(prefix, text);
  }

  // The trace buffer the lines go to, if they go to one.
  TraceBuffer* heldBuffer() const { return held_; }
  // True when the lines go nowhere.
  bool discards() const {
    return buffer_ == nullptr && held_ == nullptr && console_.rdbuf() == nullptr;
  }

 private:
  void lineThroughStream(std::string_view prefix, std::string_view text);

  std::ostream& console_;
  ConsoleBuffer* buffer_;
  TraceBuffer* held_;
};

}  // namespace vornix
