#include "lsp/transport/message_writer.h"

#include <string>

namespace vornix {

bool MessageWriter::write(std::string_view body) {
  if (failed_) return false;
  std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  frame.append(body);
  failed_ = !sink_.write(frame);
  return !failed_;
}

}  // namespace vornix
