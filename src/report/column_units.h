#pragma once

#include <string_view>
#include <vector>

#include "report/finding.h"

namespace vornix {

class SourceText;

// The findings with every column of `file` counted in code points (as SARIF counts them),
// taken from the text that was checked.
std::vector<Finding> withCodePointColumns(std::vector<Finding> findings, std::string_view file,
                                          const SourceText& text);

}  // namespace vornix
