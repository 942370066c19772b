#include "report/finding_collector.h"

#include <string>

#include "analysis/report_builder.h"
#include "common/source_text.h"
#include "common/string_writer.h"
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
    }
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
