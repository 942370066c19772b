#include "analysis/port_direction.h"

namespace vornix {

std::optional<PortMisuse> portMisuse(ElementKind declared, AccessKind used) {
  if (declared == ElementKind::InputPort && used == AccessKind::Write) {
    return PortMisuse::InputWritten;
  }
  if (declared == ElementKind::OutputPort && used == AccessKind::Read) {
    return PortMisuse::OutputRead;
  }
  return std::nullopt;
}

PortMisuse misuseOfPort(ElementKind declared) {
  return declared == ElementKind::InputPort ? PortMisuse::InputWritten : PortMisuse::OutputRead;
}

}  // namespace vornix
