#include "report/rule_table.h"

#include <array>

namespace vornix {
namespace {

constexpr std::array<RuleRow, kRuleCount> kRows{{
    {Rule::Syntax, "syntax", Severity::Error, "SyntaxError",
     "The micro-program text does not follow the grammar.",
     "A token that the grammar does not allow where it stands, or a character that cannot start "
     "a token. A micro-operation or logical condition whose body fails to parse is left out of "
     "the checks; any other syntax error ends the parse, so the other findings may be "
     "incomplete.",
     "Correct the text at the reported position; the message names the tokens the parser "
     "expected there.",
     "Micro Instructions:\n"
     "Y1 = y1\n"
     "\n"
     "Micro Operations:\n"
     "y1: acc := := 1\n"
     "\n"
     "Logical Conditions: File Draw\n",
     "prog.txt:5:12: error: parse error [syntax]\n"},
    {Rule::UnrecognizedName, "unrecognized-name", Severity::Error, "UnrecognizedName",
     "A name that the specification does not declare.",
     "A micro-operation or logical condition uses a name that is neither declared in the "
     "specification file nor a number. Every use of the name is reported.",
     "Declare the element in the specification file or correct the name; names are compared "
     "without regard to case.",
     "Micro Instructions:\n"
     "Y1 = y1\n"
     "\n"
     "Micro Operations:\n"
     "y1: carry := 1\n"
     "\n"
     "Logical Conditions: File Draw\n",
     "prog.txt:5:5: error: y1: unrecognized name 'carry' [unrecognized-name]\n"},
    {Rule::Width, "width", Severity::Error, "WidthMismatch",
     "Two sides of an access have different bit widths.",
     "An assignment, comparison or math operation combines elements, or an element and the "
     "result of a math operation, whose access widths differ.",
     "Select bit ranges of the same width on both sides, or change the widths declared in the "
     "specification file.",
     "Micro Instructions:\n"
     "Y1 = y1\n"
     "\n"
     "Micro Operations:\n"
     "y1: acc := tmp\n"
     "\n"
     "Logical Conditions: File Draw\n",
     "prog.txt:5:5: error: y1: different access width of 'acc' (16) and 'tmp' (8) [width]\n"},
    {Rule::WidthConstant, "width-constant", Severity::Warning, "ConstantWidthMismatch",
     "A constant's width differs from the width of the element it is combined with.",
     "A math operation combines an element with a constant whose width, the number of bits "
     "needed to write it, differs from the element's access width. This is often intended, so "
     "it is a warning.",
     "Select a bit range of the element's width, or turn the rule off with -Wno-width-constant.",
     "Micro Instructions:\n"
     "Y1 = y1\n"
     "\n"
     "Micro Operations:\n"
     "y1: acc := tmp + 1\n"
     "\n"
     "Logical Conditions: File Draw\n",
     "prog.txt:5:12: warning: y1: different access width of 'tmp' (8) and '1' (1) "
     "[width-constant]\n"},
    {Rule::PortDirection, "port-direction", Severity::Error, "PortDirection",
     "A port is used against its direction.",
     "An input port is written (used as a target), or an output port is read (used as a "
     "source).",
     "Write only output ports and read only input ports; the direction of each port is "
     "declared in the specification file.",
     "Micro Instructions:\n"
     "Y1 = y1\n"
     "\n"
     "Micro Operations:\n"
     "y1: irq := acc(0)\n"
     "\n"
     "Logical Conditions: File Draw\n",
     "prog.txt:5:5: error: y1: input port 'irq' is used as target [port-direction]\n"},
    {Rule::Race, "race", Severity::Error, "RaceCondition",
     "Micro-operations of one micro-instruction race for an element.",
     "Within one micro-instruction, whose micro-operations take effect together, an element is "
     "both read and written, and at least two different micro-operations access it. The "
     "finding lists every micro-operation of the instruction that accesses the element.",
     "Move the reading or the writing micro-operation into another micro-instruction, or use a "
     "separate element for the new value.",
     "Micro Instructions:\n"
     "Y1 = y1 y2\n"
     "\n"
     "Micro Operations:\n"
     "y1: acc := ir\n"
     "y2: tmp := acc(7-0)\n"
     "\n"
     "Logical Conditions: File Draw\n",
     "prog.txt:2:9: error: Y1: race condition for 'acc' in Micro Operations: y1 y2 [race]\n"},
    {Rule::UnknownOperator, "unknown-operator", Severity::Error, "UnknownGeneralizedOperator",
     "A call of a generalized operator that the general folder does not hold.",
     "A micro-operation calls a generalized operator by name, and the folder of generalized "
     "operators has no .txt file of that name.",
     "Add the operator's .txt file to the general folder or correct the name; --general=DIR "
     "chooses the folder.",
     "Micro Instructions:\n"
     "Y1 = y1\n"
     "\n"
     "Micro Operations:\n"
     "y1: reset\n"
     "\n"
     "Logical Conditions: File Draw\n",
     "prog.txt:5:5: error: y1: unrecognized generalized operator 'reset' [unknown-operator]\n"},
    {Rule::UndefinedOperation, "undefined-operation", Severity::Error, "UndefinedMicroOperation",
     "A micro-instruction lists a micro-operation that no line defines.",
     "A name in a micro-instruction's list of micro-operations is not the name of any "
     "micro-operation of the program. The log says nothing of it: the instruction simply does "
     "less than it says, and no race of it is found. Every listing of the name is reported, at "
     "the listed name.",
     "Define the micro-operation or correct the name in the list. A --fail-on=error job that "
     "should not fail on it can make it a warning in the project file ([rules] "
     "undefined-operation = \"warning\") or turn it off with -Wno-undefined-operation.",
     "Micro Instructions:\n"
     "Y1 = y1 y2\n"
     "\n"
     "Micro Operations:\n"
     "y1: acc := ir\n"
     "\n"
     "Logical Conditions: File Draw\n",
     "prog.txt:2:9: error: Y1: micro-operation 'y2' is not defined [undefined-operation]\n"},
    {Rule::DuplicateDefinition, "duplicate-definition", Severity::Warning, "DuplicateDefinition",
     "A micro-instruction, micro-operation or logical condition is defined again.",
     "Two lines define an element of one name. Of two micro-operations the later one is kept: "
     "every instruction that lists the name gets it, and the earlier one is never checked. Two "
     "micro-instructions or two logical conditions of one name are both checked, each on its "
     "own. The finding stands at the later definition, with a note at the earlier one.",
     "Rename one of the two, or delete the one that is not meant.",
     "Micro Instructions:\n"
     "Y1 = y1\n"
     "\n"
     "Micro Operations:\n"
     "y1: acc := ir\n"
     "y1: acc := 0\n"
     "\n"
     "Logical Conditions: File Draw\n",
     "prog.txt:6:1: warning: y1: micro-operation 'y1' is defined again; the later definition "
     "is kept [duplicate-definition]\n"},
    {Rule::BitOutsideWidth, "bit-outside-width", Severity::Warning, "BitOutsideWidth",
     "A bit number or bit range lies outside the declared width of its element.",
     "An operand selects one bit, x(n), or a bit range, x(a-b), whose bit numbers are not all "
     "below the width the specification file declares for the element (bits count from 0). "
     "The width checks still count such a range by its length.",
     "Select bits below the element's width, or declare the element wider in the "
     "specification file.",
     "Micro Instructions:\n"
     "Y1 = y1\n"
     "\n"
     "Micro Operations:\n"
     "y1: tmp := acc(19-12)\n"
     "\n"
     "Logical Conditions: File Draw\n",
     "prog.txt:5:16: warning: y1: bit range 19-12 of 'acc' lies outside its width (16) "
     "[bit-outside-width]\n"},
    {Rule::UnusedOperation, "unused-operation", Severity::Warning, "UnusedMicroOperation",
     "A micro-operation that no micro-instruction lists.",
     "A micro-operation is defined but no micro-instruction lists its name, so it never takes "
     "effect. The rule is off unless turned on with -Wunused-operation.",
     "List the micro-operation in a micro-instruction, or delete it.",
     "Micro Instructions:\n"
     "Y1 = y1\n"
     "\n"
     "Micro Operations:\n"
     "y1: acc := ir\n"
     "y2: tmp := acc(7-0)\n"
     "\n"
     "Logical Conditions: File Draw\n",
     "prog.txt:6:1: warning: y2: micro-operation 'y2' is not listed by any micro-instruction "
     "[unused-operation]\n",
     RuleSubject::Program, false},
    // The specification lint's rows.
    {Rule::SpecUnknownElement, "spec-unknown-element", Severity::Warning,
     "SpecificationUnknownElement", "An element of the specification file that the loader ignores.",
     "The specification file has an element that the loader does not read where it stands: a "
     "misspelt name, an element in the wrong section, or a second declarations, functions or "
     "functional_spesifications section, of which only the first is read. What it declares is "
     "missing from the check. The finding names the nearest element that is read there.",
     "Correct the element's name or move it into the section that reads it; "
     "doc/specification-format.md lists every element.",
     "<external_specifications>\n"
     "<functional_spesifications>\n"
     "<declarations>\n"
     "<varible name=\"acc\" width=\"16\"/>\n"
     "</declarations>\n"
     "</functional_spesifications>\n"
     "</external_specifications>\n",
     "cpu.spec:4:1: warning: element 'varible' is not read here; did you mean 'variable'? "
     "[spec-unknown-element]\n",
     RuleSubject::Specification},
    {Rule::SpecUnknownAttribute, "spec-unknown-attribute", Severity::Warning,
     "SpecificationUnknownAttribute",
     "An attribute of the specification file that the loader ignores.",
     "An element of the specification file has an attribute that the loader does not read: a "
     "misspelt name or one it has no use for. The finding names the nearest attribute the "
     "element has.",
     "Correct the attribute's name or remove it; doc/specification-format.md lists the "
     "attributes of every element.",
     "<external_specifications>\n"
     "<functional_spesifications>\n"
     "<declarations>\n"
     "<variable name=\"acc\" width=\"16\" sise=\"2\"/>\n"
     "</declarations>\n"
     "</functional_spesifications>\n"
     "</external_specifications>\n",
     "cpu.spec:4:33: warning: attribute 'sise' of 'variable' is not read; did you mean 'size'? "
     "[spec-unknown-attribute]\n",
     RuleSubject::Specification},
    {Rule::SpecBadValue, "spec-bad-value", Severity::Warning, "SpecificationBadValue",
     "A value the loader reads differently from what was written, or a declaration it drops.",
     "A name, width, size or direction that the loader reads otherwise than it is written (a "
     "width of \"8 bits\" is read as 8, a name of two words as its first), a direction other "
     "than in or out, or a declaration the loader drops with a console message (no name, no "
     "width, or an earlier declaration of its kind failed). A dropped element makes every use "
     "of it an unrecognized name.",
     "Write names as one word, widths and sizes as decimal numbers and directions as in or out; "
     "give every declaration a name and a width.",
     "<external_specifications>\n"
     "<functional_spesifications>\n"
     "<declarations>\n"
     "<port name=\"irq\" width=\"1\" direction=\"input\"/>\n"
     "</declarations>\n"
     "</functional_spesifications>\n"
     "</external_specifications>\n",
     "cpu.spec:4:28: warning: direction 'input' is neither 'in' nor 'out': port 'irq' is "
     "dropped [spec-bad-value]\n",
     RuleSubject::Specification},
    {Rule::SpecDuplicate, "spec-duplicate", Severity::Warning, "SpecificationDuplicate",
     "A parameter declared again under one name.",
     "Two parameters of the functions section have one name (compared without regard to case), "
     "or a parameter has the name of a declared element: the one read last stays, so the width "
     "of the other is lost.",
     "Give each parameter a name of its own.",
     "<external_specifications>\n"
     "<functional_spesifications>\n"
     "<declarations>\n"
     "</declarations>\n"
     "<functions>\n"
     "<func name=\"add\">\n"
     "<param name=\"a\" width=\"8\"/>\n"
     "<param name=\"A\" width=\"16\"/>\n"
     "</func>\n"
     "</functions>\n"
     "</functional_spesifications>\n"
     "</external_specifications>\n",
     "cpu.spec:8:1: warning: parameter 'a' is declared again: the one read last stays "
     "[spec-duplicate]\n",
     RuleSubject::Specification},
    {Rule::SpecError, "spec-error", Severity::Error, "SpecificationError",
     "The specification file cannot be loaded.",
     "The load of the specification file fails: the XML is not well-formed, a section the "
     "loader needs is missing, or a second variable, signal or port has a name already "
     "declared (compared without regard to case). The run stops with status 1 and writes no "
     "log; the finding gives the loader's message at the element where the load failed.",
     "Correct the specification file at the reported place; names of elements must differ "
     "in more than case.",
     "<external_specifications>\n"
     "<functional_spesifications>\n"
     "<declarations>\n"
     "<variable name=\"acc\" width=\"16\"/>\n"
     "<signal name=\"Acc\" width=\"1\"/>\n"
     "</declarations>\n"
     "</functional_spesifications>\n"
     "</external_specifications>\n",
     "cpu.spec:5:1: error: element 'acc' was already declared [spec-error]\n",
     RuleSubject::Specification},
}};

constexpr bool rowsFollowTheEnumerators() {
  for (std::size_t index = 0; index < kRows.size(); ++index) {
    if (static_cast<std::size_t>(kRows[index].rule) != index) return false;
  }
  return true;
}
static_assert(rowsFollowTheEnumerators(), "one row per Rule, in the order of the enumerators");

}  // namespace

std::span<const RuleRow> ruleTable() {
  return kRows;
}

const RuleRow& ruleRow(Rule rule) {
  return kRows[static_cast<std::size_t>(rule)];
}

std::optional<Rule> ruleFromId(std::string_view id) {
  for (const RuleRow& row : kRows) {
    if (row.id == id) return row.rule;
  }
  return std::nullopt;
}

std::string_view severityName(Severity severity) {
  return severity == Severity::Warning ? "warning" : "error";
}

}  // namespace vornix
