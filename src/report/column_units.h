#pragma once

#include <string_view>

#include "report/finding.h"

namespace vornix {

class SourceText;

// Counts every column of `finding` that points into `file` in code points (as SARIF counts
// them), taken from the text that was checked.
void countColumnsInCodePoints(Finding& finding, std::string_view file, const SourceText& text);

}  // namespace vornix
