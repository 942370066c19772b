#pragma once

#include <string>

#include "report/rule_table.h"

namespace vornix {

// What --list-rules prints: one line per rule, in the table's order, with its id, its severity
// and its summary in aligned columns.
std::string ruleListText();

// What --explain=RULE prints: the rule's id, severity and summary, its full description, how to
// resolve a finding, and its example with the finding it gives; paragraphs wrapped at 79 columns.
std::string ruleExplanationText(Rule rule);

}  // namespace vornix
