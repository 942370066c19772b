#pragma once

namespace vornix {

// How many entries the parser's state and value stacks hold: room for initialDepth at the
// start, doubled whenever full, never more than maxDepth. A parse that needs more ends with
// "ERROR: parser stack overflow" and result 2.
struct ParserStackLimits {
  int initialDepth = 200;
  int maxDepth = 10000;
};

}  // namespace vornix
