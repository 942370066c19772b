#pragma once

// The tokens whose text the scanner makes a value of (Scanner::value): names and constants.

#include "parser.hpp"

namespace vornix {

inline bool isValuedToken(int code) {
  switch (code) {
    case ID:
    case NUM:
    case HEXNUM:
    case BINNUM:
    case COND_NAME:
    case INST_NAME:
    case OPER_NAME:
      return true;
    default:
      return false;
  }
}

}  // namespace vornix
