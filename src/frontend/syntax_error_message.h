#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vornix {

// One terminal symbol of the micro-program grammar: its name as syntax errors spell it and
// the token code that stands for it (256 is the error pseudo-token, 257 an unknown token).
struct TerminalSymbol {
  std::string_view name;
  int code;
};

// Every terminal in the order in which syntax errors list them.
extern const std::array<TerminalSymbol, 38> kTerminalSymbols;

// "parse error", followed by ", expecting `A'" and " or `B'"... when one to four symbols are
// accepted; `accepted` holds indexes into kTerminalSymbols, in any order.
std::string syntaxErrorMessage(std::vector<int> accepted);

}  // namespace vornix
