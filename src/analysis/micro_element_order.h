#pragma once

namespace vornix {

class MicroElement;

// Orders micro-elements by creation, the stable stand-in for identity order.
struct MicroElementOrder {
  bool operator()(const MicroElement* a, const MicroElement* b) const;
};

}  // namespace vornix
