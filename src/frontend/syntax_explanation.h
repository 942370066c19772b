#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/program_records.h"
#include "report/finding.h"

namespace vornix {

class ReportBuilder;

// What a syntax error's message means for the one who wrote the line, given the block the line
// stands in (std::nullopt before the first header): "expected ':' after the micro-operation
// name", "expected the end of the line", "the header must read 'Logical Conditions: File
// Draw'".
std::string syntaxExplanation(std::string_view message, std::optional<ProgramBlock> block);

// Gives every syntax finding of `findings` that has none its explanation; the block of each is
// the last header of `store` at or above its line.
void explainSyntaxFindings(std::vector<Finding>& findings, const ReportBuilder& store);
void explainSyntaxFinding(Finding& finding, const ReportBuilder& store);

}  // namespace vornix
