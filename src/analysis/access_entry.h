#pragma once

namespace vornix {

class ElementAccess;

// How an operand is used.
enum class AccessKind { Read = 0, Write = 1, GeneralizedCall = 2 };

// One recorded access; the access belongs to its expression tree.
struct AccessEntry {
  const ElementAccess* access = nullptr;
  AccessKind kind = AccessKind::Read;
};

}  // namespace vornix
