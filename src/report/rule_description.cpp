#include "report/rule_description.h"

namespace vornix {
namespace {

constexpr RuleDescription kSyntax{
    "SyntaxError", "The micro-program text does not follow the grammar.",
    "A token that the grammar does not allow where it stands, or a character that cannot start "
    "a token. A micro-operation or logical condition whose body fails to parse is left out of "
    "the checks; any other syntax error ends the parse, so the other findings may be "
    "incomplete.",
    "Correct the text at the reported position; the message names the tokens the parser "
    "expected there."};

constexpr RuleDescription kUnrecognizedName{
    "UnrecognizedName", "A name that the specification does not declare.",
    "A micro-operation or logical condition uses a name that is neither declared in the "
    "specification file nor a number. Every use of the name is reported.",
    "Declare the element in the specification file or correct the name; names are compared "
    "without regard to case."};

constexpr RuleDescription kWidth{
    "WidthMismatch", "Two sides of an access have different bit widths.",
    "An assignment, comparison or math operation combines elements, or an element and the "
    "result of a math operation, whose access widths differ.",
    "Select bit ranges of the same width on both sides, or change the widths declared in the "
    "specification file."};

constexpr RuleDescription kWidthConstant{
    "ConstantWidthMismatch",
    "A constant's width differs from the width of the element it is combined with.",
    "A math operation combines an element with a constant whose width, the number of bits "
    "needed to write it, differs from the element's access width. This is often intended, so "
    "it is a warning.",
    "Select a bit range of the element's width, or turn the rule off with -Wno-width-constant."};

constexpr RuleDescription kPortDirection{
    "PortDirection", "A port is used against its direction.",
    "An input port is written (used as a target), or an output port is read (used as a "
    "source).",
    "Write only output ports and read only input ports; the direction of each port is "
    "declared in the specification file."};

constexpr RuleDescription kRace{
    "RaceCondition", "Micro-operations of one micro-instruction race for an element.",
    "Within one micro-instruction, whose micro-operations take effect together, an element is "
    "both read and written, and at least two different micro-operations access it. The "
    "finding lists every micro-operation of the instruction that accesses the element.",
    "Move the reading or the writing micro-operation into another micro-instruction, or use a "
    "separate element for the new value."};

constexpr RuleDescription kUnknownOperator{
    "UnknownGeneralizedOperator",
    "A call of a generalized operator that the general folder does not hold.",
    "A micro-operation calls a generalized operator by name, and the folder of generalized "
    "operators has no .txt file of that name.",
    "Add the operator's .txt file to the general folder or correct the name; --general=DIR "
    "chooses the folder."};

}  // namespace

const RuleDescription& describeRule(Rule rule) {
  switch (rule) {
    case Rule::Syntax:
      return kSyntax;
    case Rule::UnrecognizedName:
      return kUnrecognizedName;
    case Rule::Width:
      return kWidth;
    case Rule::WidthConstant:
      return kWidthConstant;
    case Rule::PortDirection:
      return kPortDirection;
    case Rule::Race:
      return kRace;
    case Rule::UnknownOperator:
      return kUnknownOperator;
  }
  return kSyntax;
}

std::optional<Rule> ruleFromId(std::string_view id) {
  for (Rule rule : kAllRules) {
    if (ruleId(rule) == id) return rule;
  }
  return std::nullopt;
}

}  // namespace vornix
