#include "lsp/transport/message_writer.h"

#include <string>

namespace vornix {

bool MessageWriter::write(std::string_view body) {
  if (failed_) return false;
  // The header and the body go out apart: a body of megabytes is not copied for its header.
  const std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  failed_ = !sink_.write(header) || !sink_.write(body);
  return !failed_;
}

}  // namespace vornix
