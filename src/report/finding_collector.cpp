#include "report/finding_collector.h"

#include <string>

#include "analysis/bit_range_checks.h"
#include "analysis/definition_checks.h"
#include "analysis/report_builder.h"
#include "common/nearest_name.h"
#include "common/source_text.h"
#include "common/string_writer.h"
#include "common/symbol_map.h"
#include "report/report_text.h"

namespace vornix {
namespace {

class Collector {
 public:
  Collector(const ReportBuilder& store, std::string_view file)
      : store_(store), file_(file), lines_(store.source.text) {}

  std::vector<Finding> collect() {
    syntaxErrors();
    const ReportRecords& reports = store_.reports;
    for (auto [id, record] : reports.nameErrors.enumerate()) {
      named(Rule::UnrecognizedName, "unrecognized name '", record);
      findings_.back().suggestion = nearestElement(store_.program.operands[record.site].name);
    }
    for (auto [id, record] : reports.rangeErrors.enumerate()) {
      StringWriter message;
      writeRangeMessage(message, store_, record);
      add(record.warning ? Rule::WidthConstant : Rule::Width, text(record.element), message.take(),
          siteRange(record.first));
    }
    for (auto [id, record] : reports.portErrors.enumerate()) {
      StringWriter message;
      writePortMessage(message, store_, record);
      add(Rule::PortDirection, text(record.element), message.take(), siteRange(record.site));
    }
    for (auto [id, record] : reports.races.enumerate()) race(record);
    for (auto [id, record] : reports.unknownOperators.enumerate()) {
      named(Rule::UnknownOperator, "unrecognized generalized operator '", record);
      if (record.nearest != Symbol::none()) findings_.back().suggestion = text(record.nearest);
    }
    definitions(checkDefinitions(store_));
    for (const BitOutsideWidthRecord& record : findBitsOutsideWidth(store_)) bitOutside(record);
    return std::move(findings_);
  }

 private:
  void syntaxErrors() {
    for (const SyntaxErrorRecord& record : store_.source.syntaxErrors) {
      SourceRange range;
      if (record.atEnd) {
        TextPosition end = lines_.endOfText();
        range = {end.line, end.column, end.line, end.column};
      } else {
        range = rangeAt(lines_, record.offset, record.length);
      }
      add(Rule::Syntax, "", record.message, range);
    }
  }

  // The findings of the definition checks, which the log does not have.
  void definitions(const DefinitionFindings& found) {
    for (const UndefinedOperationRecord& record : found.undefined) undefined(record, found.unused);
    for (const DuplicateDefinitionRecord& record : found.duplicates) duplicate(record);
    for (OperationId id : found.unused) {
      const MicroOperationRecord& operation = store_.program.operations[id];
      const std::string name = text(operation.name);
      add(Rule::UnusedOperation, name,
          "micro-operation '" + name + "' is not listed by any micro-instruction",
          rangeAt(lines_, operation.nameOffset, lengthOf(name)));
    }
  }

  void undefined(const UndefinedOperationRecord& record, const std::vector<OperationId>& unused) {
    const ListedOperation& listed = store_.program.listed[record.listed];
    const std::string name = text(listed.name);
    add(Rule::UndefinedOperation, instructionName(record.instruction),
        "micro-operation '" + name + "' is not defined",
        rangeAt(lines_, listed.offset, lengthOf(name)));
    findings_.back().suggestion = nearestOperation(listed.name, unused);
  }

  // At the later definition, the earlier one as a related location.
  void duplicate(const DuplicateDefinitionRecord& record) {
    std::string name;
    std::uint32_t later = 0;
    std::uint32_t earlier = 0;
    std::string_view kind;
    std::string_view outcome = "; both definitions are checked";
    const ProgramRecords& program = store_.program;
    switch (record.block) {
      case ProgramBlock::Instructions:
        name = instructionName(idAt<InstructionId>(record.later));
        later = program.instructions[idAt<InstructionId>(record.later)].nameOffset;
        earlier = program.instructions[idAt<InstructionId>(record.earlier)].nameOffset;
        kind = "micro-instruction";
        break;
      case ProgramBlock::Operations:
        name = text(program.operations[idAt<OperationId>(record.later)].name);
        later = program.operations[idAt<OperationId>(record.later)].nameOffset;
        earlier = program.operations[idAt<OperationId>(record.earlier)].nameOffset;
        kind = "micro-operation";
        outcome = "; the later definition is kept";
        break;
      case ProgramBlock::Conditions:
        name = text(program.conditions[idAt<ConditionId>(record.later)].name);
        later = program.conditions[idAt<ConditionId>(record.later)].nameOffset;
        earlier = program.conditions[idAt<ConditionId>(record.earlier)].nameOffset;
        kind = "logical condition";
        break;
    }
    std::string message(kind);
    message += " '" + name + "' is defined again";
    message += outcome;
    add(Rule::DuplicateDefinition, name, std::move(message),
        rangeAt(lines_, later, lengthOf(name)));
    findings_.back().related.push_back({std::string(file_),
                                        rangeAt(lines_, earlier, lengthOf(name)),
                                        "the earlier definition of " + name + " is here"});
  }

  void bitOutside(const BitOutsideWidthRecord& record) {
    const Operand& operand = store_.program.operands[record.site];
    const BitRange& bits = store_.program.bitRanges[record.range];
    std::string message =
        bits.oneBit ? "bit " + std::to_string(bits.first)
                    : "bit range " + std::to_string(bits.first) + "-" + std::to_string(bits.second);
    message += " of '" + text(operand.name) + "' lies outside its width (" +
               std::to_string(store_.declarations[operand.declaration].width) + ")";
    add(Rule::BitOutsideWidth, text(record.element), std::move(message),
        rangeAt(lines_, bits.offset, bits.length));
  }

  std::string instructionName(InstructionId id) const {
    StringWriter name;
    writeInstructionName(name, store_, id);
    return name.take();
  }

  // Of the micro-operations that no instruction lists, the one closest to a listed name that
  // none defines: y12 listed and y21 defined but never listed. An operation some instruction
  // lists is meant where it is listed, so it is no candidate.
  std::string nearestOperation(Symbol listed, const std::vector<OperationId>& unused) {
    if (auto known = operationSuggestions_.find(listed)) return suggestions_[*known];
    NearestName nearest(text(listed));
    for (OperationId id : unused) {
      nearest.offer(store_.symbols.text(store_.program.operations[id].name).view());
    }
    return remember(operationSuggestions_, listed, nearest);
  }

  // The declared element closest to an unrecognized name.
  std::string nearestElement(Symbol name) {
    if (auto known = elementSuggestions_.find(name)) return suggestions_[*known];
    NearestName nearest(text(name));
    const ProgramDeclarations& declarations = store_.declarations;
    for (std::size_t index = 0; index < declarations.size(); ++index) {
      const auto id = idAt<DeclarationId>(index);
      if (declarations.isConstant(id)) continue;
      nearest.offer(store_.symbols.text(declarations[id].name).view());
    }
    return remember(elementSuggestions_, name, nearest);
  }

  std::string remember(SymbolMap& map, Symbol name, const NearestName& nearest) {
    map.set(name, static_cast<std::uint32_t>(suggestions_.size()));
    suggestions_.push_back(nearest.nearest().value_or(""));
    return suggestions_.back();
  }

  void named(Rule rule, std::string_view lead, const NameErrorRecord& record) {
    std::string message(lead);
    message += text(store_.program.operands[record.site].name);
    message += '\'';
    add(rule, text(record.element), std::move(message), siteRange(record.site));
  }

  // At the second micro-operation's name in the instruction's list; the definitions of all of
  // them as related locations.
  void race(const RaceRecord& record) {
    const MicroInstructionRecord& instruction = store_.program.instructions[record.instruction];
    StringWriter name;
    writeInstructionName(name, store_, record.instruction);
    const std::string instructionName = name.take();
    SourceRange range = rangeAt(lines_, instruction.nameOffset, lengthOf(instructionName));
    if (record.members.size() > 1) {
      const OperationId second = store_.reports.raceMembers[record.members[1]];
      for (ListedId id : instruction.listed) {
        const ListedOperation& listed = store_.program.listed[id];
        if (store_.slots.find(listed.name) != second) continue;
        range = rangeAt(lines_, listed.offset, lengthOf(text(listed.name)));
        break;
      }
    }
    StringWriter message;
    writeRaceMessage(message, store_, record);
    std::string text = message.take();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    add(Rule::Race, instructionName, std::move(text), range);
    for (RaceMemberId id : record.members) {
      const MicroOperationRecord& operation =
          store_.program.operations[store_.reports.raceMembers[id]];
      const std::string operationName = this->text(operation.name);
      findings_.back().related.push_back(
          {std::string(file_), rangeAt(lines_, operation.nameOffset, lengthOf(operationName)),
           "micro-operation " + operationName + " is defined here"});
    }
  }

  SourceRange siteRange(OperandId site) const {
    const Operand& operand = store_.program.operands[site];
    return rangeAt(lines_, operand.offset, lengthOf(text(operand.name)));
  }

  std::string text(Symbol symbol) const { return store_.symbols.str(symbol); }
  static std::uint32_t lengthOf(const std::string& name) {
    return static_cast<std::uint32_t>(name.size());
  }

  void add(Rule rule, std::string element, std::string message, SourceRange range) {
    Finding finding;
    finding.rule = rule;
    finding.severity = defaultSeverity(rule);
    finding.element = std::move(element);
    finding.message = std::move(message);
    finding.file = file_;
    finding.range = range;
    findings_.push_back(std::move(finding));
  }

  const ReportBuilder& store_;
  std::string_view file_;
  const SourceText& lines_;
  std::vector<Finding> findings_;
  SymbolMap elementSuggestions_;    // name -> its entry of suggestions_
  SymbolMap operationSuggestions_;  // listed name -> its entry of suggestions_
  std::vector<std::string> suggestions_;
};

}  // namespace

SourceRange rangeAt(const SourceText& lines, std::uint32_t offset, std::uint32_t length) {
  TextPosition start = lines.position(offset);
  TextPosition end = lines.position(std::uint64_t{offset} + length);
  if (end.line != start.line) end = {start.line, start.column + (length == 0 ? 0 : 1)};
  return {start.line, start.column, end.line, end.column};
}

std::vector<Finding> collectFindings(const ReportBuilder& store, std::string_view file) {
  return Collector(store, file).collect();
}

}  // namespace vornix
