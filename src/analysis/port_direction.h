#pragma once

#include <cstdint>
#include <optional>

#include "analysis/accesses.h"
#include "specification/element_declaration.h"

namespace vornix {

// The two ways of using a port against its direction.
enum class PortMisuse : std::uint8_t { InputWritten, OutputRead };

// Writing an input port or reading an output port; nothing for every allowed access.
std::optional<PortMisuse> portMisuse(ElementKind declared, AccessKind used);

// The misuse a port error's site stands for, from its declaration alone.
PortMisuse misuseOfPort(ElementKind declared);

}  // namespace vornix
