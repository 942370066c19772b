#include "report/finding_collector.h"

#include <string>

#include "analysis/report_builder.h"
#include "common/source_text.h"
#include "common/string_writer.h"
#include "report/report_text.h"

namespace vornix {
namespace {

// Makes one finding of a store into a reused Finding.
class Maker {
 public:
  Maker(const ReportBuilder& store, std::string_view file, Finding& into)
      : store_(store), file_(file), lines_(store.source.text), into_(into) {}

  void syntaxError(const SyntaxErrorRecord& record) {
    start(Rule::Syntax);
    into_.element.clear();
    into_.message = record.message;
    if (record.atEnd) {
      TextPosition end = lines_.endOfText();
      into_.range = {end.line, end.column, end.line, end.column};
    } else {
      into_.range = rangeAt(lines_, record.offset, record.length);
    }
  }

  void named(Rule rule, std::string_view lead, const NameErrorRecord& record) {
    start(rule);
    setText(into_.element, record.element);
    into_.message = lead;
    into_.message += store_.symbols.text(store_.program.operands[record.site].name).view();
    into_.message += '\'';
    into_.range = siteRange(record.site);
  }

  void rangeError(const RangeErrorRecord& record) {
    start(record.warning ? Rule::WidthConstant : Rule::Width);
    setText(into_.element, record.element);
    StringWriter message;
    writeRangeMessage(message, store_, record);
    into_.message = message.take();
    into_.range = siteRange(record.first);
  }

  void portError(const PortErrorRecord& record) {
    start(Rule::PortDirection);
    setText(into_.element, record.element);
    StringWriter message;
    writePortMessage(message, store_, record);
    into_.message = message.take();
    into_.range = siteRange(record.site);
  }

  // At the second micro-operation's name in the instruction's list; the definitions of all of
  // them as related locations.
  void race(const RaceRecord& record) {
    start(Rule::Race);
    const MicroInstructionRecord& instruction = store_.program.instructions[record.instruction];
    StringWriter name;
    writeInstructionName(name, store_, record.instruction);
    into_.element = name.take();
    into_.range = rangeAt(lines_, instruction.nameOffset, lengthOf(into_.element));
    if (record.members.size() > 1) {
      const OperationId second = store_.reports.raceMembers[record.members[1]];
      for (ListedId id : instruction.listed) {
        const ListedOperation& listed = store_.program.listed[id];
        if (store_.slots.find(listed.name) != second) continue;
        into_.range = rangeAt(lines_, listed.offset, lengthOf(text(listed.name)));
        break;
      }
    }
    StringWriter message;
    writeRaceMessage(message, store_, record);
    into_.message = message.take();
    while (!into_.message.empty() && into_.message.back() == ' ') into_.message.pop_back();
    for (RaceMemberId id : record.members) {
      const MicroOperationRecord& operation =
          store_.program.operations[store_.reports.raceMembers[id]];
      const std::string operationName = text(operation.name);
      into_.related.push_back({std::string(file_),
                               rangeAt(lines_, operation.nameOffset, lengthOf(operationName)),
                               "micro-operation " + operationName + " is defined here"});
    }
  }

 private:
  void start(Rule rule) {
    into_.rule = rule;
    into_.severity = defaultSeverity(rule);
    into_.file = file_;
    into_.related.clear();
    into_.explanation.clear();
    into_.afterSyntaxError = false;
  }

  void setText(std::string& target, Symbol symbol) const {
    target = store_.symbols.text(symbol).view();
  }

  SourceRange siteRange(OperandId site) const {
    const Operand& operand = store_.program.operands[site];
    return rangeAt(lines_, operand.offset,
                   static_cast<std::uint32_t>(store_.symbols.text(operand.name).view().size()));
  }

  std::string text(Symbol symbol) const { return store_.symbols.str(symbol); }
  static std::uint32_t lengthOf(const std::string& name) {
    return static_cast<std::uint32_t>(name.size());
  }

  const ReportBuilder& store_;
  std::string_view file_;
  const SourceText& lines_;
  Finding& into_;
};

}  // namespace

FindingCollector::FindingCollector(const ReportBuilder& store, std::string_view file)
    : store_(store), file_(file) {
  const ReportRecords& reports = store.reports;
  const std::size_t sizes[kTables] = {
      store.source.syntaxErrors.size(), reports.nameErrors.size(), reports.rangeErrors.size(),
      reports.portErrors.size(),        reports.races.size(),      reports.unknownOperators.size()};
  std::size_t end = 0;
  for (int table = 0; table < kTables; ++table) ends_[table] = end += sizes[table];
}

std::pair<FindingCollector::Table, std::size_t> FindingCollector::locate(
    std::size_t ordinal) const {
  std::size_t start = 0;
  int table = 0;
  while (ordinal >= ends_[table]) start = ends_[table++];
  return {static_cast<Table>(table), ordinal - start};
}

Rule FindingCollector::ruleAt(std::size_t ordinal) const {
  const auto [table, index] = locate(ordinal);
  switch (table) {
    case kSyntax:
      return Rule::Syntax;
    case kNames:
      return Rule::UnrecognizedName;
    case kRanges:
      return store_.reports.rangeErrors[idAt<RangeErrorId>(index)].warning ? Rule::WidthConstant
                                                                           : Rule::Width;
    case kPorts:
      return Rule::PortDirection;
    case kRaces:
      return Rule::Race;
    default:
      return Rule::UnknownOperator;
  }
}

void FindingCollector::make(std::size_t ordinal, Finding& into) const {
  const auto [table, index] = locate(ordinal);
  const ReportRecords& reports = store_.reports;
  Maker maker(store_, file_, into);
  switch (table) {
    case kSyntax:
      return maker.syntaxError(store_.source.syntaxErrors[index]);
    case kNames:
      return maker.named(Rule::UnrecognizedName, "unrecognized name '",
                         reports.nameErrors[idAt<NameErrorId>(index)]);
    case kRanges:
      return maker.rangeError(reports.rangeErrors[idAt<RangeErrorId>(index)]);
    case kPorts:
      return maker.portError(reports.portErrors[idAt<PortErrorId>(index)]);
    case kRaces:
      return maker.race(reports.races[idAt<RaceId>(index)]);
    default:
      return maker.named(Rule::UnknownOperator, "unrecognized generalized operator '",
                         reports.unknownOperators[idAt<UnknownOperatorId>(index)]);
  }
}

SourceRange rangeAt(const SourceText& lines, std::uint32_t offset, std::uint32_t length) {
  TextPosition start = lines.position(offset);
  TextPosition end = lines.position(std::uint64_t{offset} + length);
  if (end.line != start.line) end = {start.line, start.column + (length == 0 ? 0 : 1)};
  return {start.line, start.column, end.line, end.column};
}

std::vector<Finding> collectFindings(const ReportBuilder& store, std::string_view file) {
  FindingCollector collector(store, file);
  std::vector<Finding> findings(collector.size());
  for (std::size_t ordinal = 0; ordinal < findings.size(); ++ordinal) {
    collector.make(ordinal, findings[ordinal]);
  }
  return findings;
}

}  // namespace vornix
