#pragma once

#include <string>
#include <vector>

namespace vornix {

// A specification file's bytes as the XML library's own file loading hands them to its parser:
// up to the first NUL byte, with CR LF and a lone CR each turned into LF. NUL bytes follow,
// enough for the library's UTF-8 handling, which may step past the end of the text (and for
// findShapeViolation). Rows and columns the library reports count in this text.
std::vector<char> documentText(const std::string& bytes);

}  // namespace vornix
