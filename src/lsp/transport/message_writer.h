#pragma once

#include <string_view>

#include "lsp/transport/byte_stream.h"

namespace vornix {

// Frames message bodies with a Content-Length header.
class MessageWriter {
 public:
  explicit MessageWriter(ByteSink& sink) : sink_(sink) {}
  // False once the sink has failed; nothing is written after that.
  bool write(std::string_view body);

 private:
  ByteSink& sink_;
  bool failed_ = false;
};

}  // namespace vornix
