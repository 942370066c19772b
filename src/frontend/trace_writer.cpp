#include "frontend/trace_writer.h"

#include <ostream>

namespace vornix {

TraceWriter::TraceWriter(std::ostream& console)
    : console_(console),
      buffer_(dynamic_cast<ConsoleBuffer*>(console.rdbuf())),
      held_(dynamic_cast<TraceBuffer*>(console.rdbuf())) {}

void TraceWriter::lineThroughStream(std::string_view prefix, std::string_view text) {
  console_.write(prefix.data(), static_cast<std::streamsize>(prefix.size()));
  console_.write(text.data(), static_cast<std::streamsize>(text.size()));
  console_.put('\n');
}

}  // namespace vornix
