#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "report/finding.h"

namespace vornix {

class SourceText;
class ReportBuilder;

// Every finding of a checked store, with its location in `file`: the syntax errors in console
// order, then the log's sections in the log's order (one finding per use of an unrecognized
// name or operator).
std::vector<Finding> collectFindings(const ReportBuilder& store, std::string_view file);

// The range of `length` bytes at `offset`, kept on the line where it starts.
SourceRange rangeAt(const SourceText& lines, std::uint32_t offset, std::uint32_t length);

}  // namespace vornix
