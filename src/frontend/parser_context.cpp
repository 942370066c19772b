#include "frontend/parser_context.h"

#include <iostream>

namespace vornix {

IMicroElementContainer* parserContainer = nullptr;
DeclarationTable* parserDeclarations = nullptr;
std::vector<std::unique_ptr<ParserErrorReport>>* parserFailedElements = nullptr;
std::FILE* scannerInput = nullptr;
std::ostream* parserConsole = &std::cout;

}  // namespace vornix
