#include "frontend/syntax_error_message.h"

#include <algorithm>

namespace vornix {

const std::array<TerminalSymbol, 38> kTerminalSymbols = {{
    {"$", 0},
    {"error", 256},
    {"$undefined.", 257},
    {"ASSIGN_OPER", 258},
    {"ID", 259},
    {"NUM", 260},
    {"HEXNUM", 261},
    {"BINNUM", 262},
    {"HEXPREFIX", 263},
    {"COMP_OPER", 264},
    {"HEXSUFIX", 265},
    {"ENTER", 266},
    {"AND_OPER", 267},
    {"OR_OPER", 268},
    {"XOR_OPER", 269},
    {"LE_OP", 270},
    {"GE_OP", 271},
    {"NE_OP", 272},
    {"G_OP", 273},
    {"L_OP", 274},
    {"'('", '('},
    {"'{'", '{'},
    {"'['", '['},
    {"\"=\"", 275},
    {"')'", ')'},
    {"'}'", '}'},
    {"']'", ']'},
    {"':'", ':'},
    {"'+'", '+'},
    {"'-'", '-'},
    {"MICRO_INST_HEADER", 276},
    {"MICRO_OPER_HEADER", 277},
    {"LOGICAL_COND_HEADER", 278},
    {"COND_NAME", 279},
    {"INST_NAME", 280},
    {"OPER_NAME", 281},
    {"'='", '='},
    {"'!'", '!'},
}};

std::string syntaxErrorMessage(std::vector<int> accepted) {
  constexpr std::size_t kMostNamed = 4;
  std::string message = "parse error";
  if (accepted.empty() || accepted.size() > kMostNamed) return message;
  std::sort(accepted.begin(), accepted.end());
  const char* lead = ", expecting `";
  for (int index : accepted) {
    message += lead;
    message += kTerminalSymbols.at(static_cast<std::size_t>(index)).name;
    message += '\'';
    lead = " or `";
  }
  return message;
}

}  // namespace vornix
