#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/source_text.h"
#include "report/report_records.h"

namespace vornix {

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
