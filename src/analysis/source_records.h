#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/source_text.h"
#include "common/symbol_table.h"

namespace vornix {

// A micro-operation or logical condition whose line failed to parse.
struct FailedElementRecord {
  Symbol name;
  std::uint32_t nameOffset;
};

// A syntax error line of the console, with where it was detected.
struct SyntaxErrorRecord {
  std::string message;       // the line's text after its "ERROR" lead
  std::uint32_t offset = 0;  // the token, or the character, it was detected at
  std::uint32_t length = 0;
  bool atEnd = false;  // detected at the end of the input
};

// What the parse notes about the text itself: its line index (and bytes, when kept), its syntax
// errors in console order and where the three block headers stand.
struct SourceRecords {
  SourceText text;
  std::vector<SyntaxErrorRecord> syntaxErrors;
  std::optional<std::uint32_t> instructionsHeader;
  std::optional<std::uint32_t> operationsHeader;
  std::optional<std::uint32_t> conditionsHeader;
};

}  // namespace vornix
