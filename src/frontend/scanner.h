#pragma once

#include <string>

namespace vornix {

// Scans on from where the previous call stopped and returns the next token code: a named
// token (258 and up), a single character's own code, or 0 at the end of the input and after
// a character that cannot start a token. Reads scannerInput (standard input when unset) and
// writes the token trace to parserConsole.
int nextToken();

// The lower-cased text of the most recent valued token (ID, NUM, BINNUM, HEXNUM, COND_NAME,
// INST_NAME, OPER_NAME); other tokens leave it alone. The parser may move it away.
extern std::string tokenValue;

// Forgets every piece of scanner state (mode, buffer, position, tokenValue) so that the next
// nextToken() starts afresh on scannerInput. A run scans once; this is for tests and tools.
void restartScanner();

}  // namespace vornix
