#pragma once

#include <cstdio>
#include <iosfwd>
#include <memory>
#include <vector>

namespace vornix {

class IMicroElementContainer;
class DeclarationTable;
class ParserErrorReport;

// The process-wide context of the one parse of a run; set by the run before parsing.
extern IMicroElementContainer* parserContainer;
extern DeclarationTable* parserDeclarations;
extern std::vector<std::unique_ptr<ParserErrorReport>>* parserFailedElements;
extern std::FILE* scannerInput;
// Where the token trace, the scanner's messages and the syntax error lines go.
extern std::ostream* parserConsole;

}  // namespace vornix
