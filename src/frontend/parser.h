#pragma once

namespace vornix {

struct ParseContext;

// Parses the micro-program the context's scanner reads: 0 accepted, 1 abandoned on a syntax
// error, 2 parser stack exhausted. Throws ScannerFailure when the scanner failed fatally, once
// everything the parse held is released.
int parseMicroProgram(ParseContext& context);

}  // namespace vornix
