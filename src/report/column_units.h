#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "report/finding.h"

namespace vornix {

class SourceLines;

// The column of the byte at `byteColumn` (from 1) of `line`, counted in Unicode code points:
// every byte that does not continue a UTF-8 sequence starts one. Past the end of the line the
// remaining columns count one each.
std::uint32_t codePointColumn(std::string_view line, std::uint32_t byteColumn);

// The findings with every column of `file` counted in code points (as SARIF counts them).
std::vector<Finding> withCodePointColumns(std::vector<Finding> findings, std::string_view file,
                                          const SourceLines& lines);

}  // namespace vornix
