#pragma once

namespace vornix {

// Parses the micro-program named by the parser context: 0 accepted, 1 abandoned on a syntax
// error, 2 parser stack exhausted.
int parseMicroProgram();

}  // namespace vornix
