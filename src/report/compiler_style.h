#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "report/finding.h"

namespace vornix {

class SourceText;

// How findings text looks: colour escapes, and the source line with a caret line under it.
struct TextStyle {
  bool color = false;
  bool carets = false;
};

// The checked text of each file findings may point into, by the file's name as the findings
// give it.
using SourceTexts = std::map<std::string, const SourceText*, std::less<>>;

// One line per finding, ordered by file, line and column:
//   FILE:LINE:COLUMN: SEVERITY: ELEMENT: MESSAGE [RULE]
// ("ELEMENT: " is left out when the finding has none), each related location after it as
//   FILE:LINE:COLUMN: note: MESSAGE
// With carets, every such line is followed by its source line (from `sources`) and a caret line
// that marks the token.
void writeCompilerStyle(std::ostream& out, const std::vector<Finding>& findings,
                        const SourceTexts& sources, TextStyle style);

}  // namespace vornix
