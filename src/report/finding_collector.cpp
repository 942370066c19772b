#include "report/finding_collector.h"

#include <string>

#include "analysis/report_builder.h"
#include "common/nearest_name.h"
#include "common/parallel_tasks.h"
#include "common/source_text.h"
#include "common/string_writer.h"
#include "report/report_text.h"

namespace vornix {
namespace {

// Where a race's finding stands: at the second micro-operation's name in the instruction's list,
// or at the instruction's name when the list does not name it.
std::uint32_t raceOffset(const ReportBuilder& store, const RaceRecord& record) {
  const MicroInstructionRecord& instruction = store.program.instructions[record.instruction];
  if (record.members.size() <= 1) return instruction.nameOffset;
  const OperationId second = store.reports.raceMembers[record.members[1]];
  for (ListedId id : instruction.listed) {
    const ListedOperation& listed = store.program.listed[id];
    if (store.slots.find(listed.name) == second) return listed.offset;
  }
  return instruction.nameOffset;
}

// Where the later of two definitions stands.
std::uint32_t laterOffset(const ProgramRecords& program, const DuplicateDefinitionRecord& record) {
  switch (record.block) {
    case ProgramBlock::Instructions:
      return program.instructions[idAt<InstructionId>(record.later)].nameOffset;
    case ProgramBlock::Operations:
      return program.operations[idAt<OperationId>(record.later)].nameOffset;
    case ProgramBlock::Conditions:
      break;
  }
  return program.conditions[idAt<ConditionId>(record.later)].nameOffset;
}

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
    const std::uint32_t offset = raceOffset(store_, record);
    std::uint32_t length = lengthOf(into_.element);
    for (ListedId id : instruction.listed) {
      const ListedOperation& listed = store_.program.listed[id];
      if (offset != instruction.nameOffset && listed.offset == offset) {
        length = lengthOf(text(listed.name));
        break;
      }
    }
    into_.range = rangeAt(lines_, offset, length);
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

  void undefined(const UndefinedOperationRecord& record) {
    start(Rule::UndefinedOperation);
    const ListedOperation& listed = store_.program.listed[record.listed];
    const std::string name = text(listed.name);
    into_.element = instructionName(record.instruction);
    into_.message = "micro-operation '" + name + "' is not defined";
    into_.range = rangeAt(lines_, listed.offset, lengthOf(name));
  }

  // At the later definition, the earlier one as a related location.
  void duplicate(const DuplicateDefinitionRecord& record) {
    start(Rule::DuplicateDefinition);
    std::uint32_t later = 0;
    std::uint32_t earlier = 0;
    std::string_view kind;
    std::string_view outcome = "; both definitions are checked";
    const ProgramRecords& program = store_.program;
    switch (record.block) {
      case ProgramBlock::Instructions:
        into_.element = instructionName(idAt<InstructionId>(record.later));
        later = program.instructions[idAt<InstructionId>(record.later)].nameOffset;
        earlier = program.instructions[idAt<InstructionId>(record.earlier)].nameOffset;
        kind = "micro-instruction";
        break;
      case ProgramBlock::Operations:
        into_.element = text(program.operations[idAt<OperationId>(record.later)].name);
        later = program.operations[idAt<OperationId>(record.later)].nameOffset;
        earlier = program.operations[idAt<OperationId>(record.earlier)].nameOffset;
        kind = "micro-operation";
        outcome = "; the later definition is kept";
        break;
      case ProgramBlock::Conditions:
        into_.element = text(program.conditions[idAt<ConditionId>(record.later)].name);
        later = program.conditions[idAt<ConditionId>(record.later)].nameOffset;
        earlier = program.conditions[idAt<ConditionId>(record.earlier)].nameOffset;
        kind = "logical condition";
        break;
    }
    const std::string& name = into_.element;
    into_.message = std::string(kind) + " '" + name + "' is defined again" + std::string(outcome);
    into_.range = rangeAt(lines_, later, lengthOf(name));
    into_.related.push_back({std::string(file_), rangeAt(lines_, earlier, lengthOf(name)),
                             "the earlier definition of " + name + " is here"});
  }

  void bitOutside(const BitOutsideWidthRecord& record) {
    start(Rule::BitOutsideWidth);
    const Operand& operand = store_.program.operands[record.site];
    const BitRange& bits = store_.program.bitRanges[record.range];
    setText(into_.element, record.element);
    into_.message =
        bits.oneBit ? "bit " + std::to_string(bits.first)
                    : "bit range " + std::to_string(bits.first) + "-" + std::to_string(bits.second);
    into_.message +=
        " of '" + text(operand.name) + "' lies outside its width (" +
        std::to_string(store_.declarations[store_.program.declarationOf(record.site)].width) + ")";
    into_.range = rangeAt(lines_, bits.offset, bits.length);
  }

  void unused(OperationId id) {
    start(Rule::UnusedOperation);
    const MicroOperationRecord& operation = store_.program.operations[id];
    into_.element = text(operation.name);
    into_.message =
        "micro-operation '" + into_.element + "' is not listed by any micro-instruction";
    into_.range = rangeAt(lines_, operation.nameOffset, lengthOf(into_.element));
  }

 private:
  std::string instructionName(InstructionId id) const {
    StringWriter name;
    writeInstructionName(name, store_, id);
    return name.take();
  }

  void start(Rule rule) {
    into_.rule = rule;
    into_.severity = defaultSeverity(rule);
    into_.file = file_;
    into_.related.clear();
    into_.explanation.clear();
    into_.suggestion.clear();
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

FindingCollector::FindingCollector(const ReportBuilder& store, std::string_view file,
                                   unsigned threads, WorkerThreads* workers)
    : store_(store),
      file_(file),
      threads_(threads),
      definitions_(checkDefinitions(store, threads, workers)),
      bits_(findBitsOutsideWidth(store, threads, workers)) {
  const ReportRecords& reports = store.reports;
  const std::size_t sizes[kTables] = {store.source.syntaxErrors.size(),
                                      reports.nameErrors.size(),
                                      reports.rangeErrors.size(),
                                      reports.portErrors.size(),
                                      reports.races.size(),
                                      reports.unknownOperators.size(),
                                      definitions_.undefined.size(),
                                      definitions_.duplicates.size(),
                                      bits_.size(),
                                      definitions_.unused.size()};
  std::size_t end = 0;
  for (int table = 0; table < kTables; ++table) ends_[table] = end += sizes[table];
}

const FindingCollector::Suggestions& FindingCollector::suggestions() const {
  std::call_once(suggestions_->found, [this] { findSuggestions(*suggestions_); });
  return *suggestions_;
}

namespace {

// The names a search offers, spelled once each (a numbered name's text lives only as long as
// its SymbolText) and with their letters counted.
class Candidates {
 public:
  void add(std::string name) {
    letters_.emplace_back(name);
    names_.push_back(std::move(name));
  }
  void offerTo(NearestName& nearest) const {
    for (std::size_t index = 0; index < names_.size(); ++index) {
      nearest.offer(names_[index], letters_[index]);
    }
  }

 private:
  std::vector<std::string> names_;
  std::vector<NameLetters> letters_;
};

}  // namespace

// An unrecognized name is offered the declared elements; a listed name that no micro-operation
// has is offered the micro-operations that no instruction lists (y12 listed where y21 is
// defined), since one that is listed is meant where it is listed.
void FindingCollector::findSuggestions(Suggestions& into) const {
  const ProgramDeclarations& declarations = store_.declarations;
  // Each name once, in the order first met, its nearest name searched for on the collector's
  // threads.
  auto search = [&](SymbolMap& map, const std::vector<Symbol>& names, const Candidates& offered) {
    std::vector<std::string> nearest(names.size());
    runTasks(names.size(), threads_, [&](std::size_t index) {
      NearestName search(store_.symbols.text(names[index]).view());
      offered.offerTo(search);
      nearest[index] = search.nearest().value_or("");
    });
    for (std::size_t index = 0; index < names.size(); ++index) {
      map.set(names[index], static_cast<std::uint32_t>(into.texts.size()));
      into.texts.push_back(std::move(nearest[index]));
    }
  };
  auto distinct = [](std::vector<Symbol>& names, SymbolMap& met, Symbol name) {
    if (met.find(name)) return;
    met.set(name, 0);
    names.push_back(name);
  };
  Candidates elements;
  for (std::size_t index = 0; index < declarations.size(); ++index) {
    const auto declaration = idAt<DeclarationId>(index);
    if (!declarations.isConstant(declaration)) {
      elements.add(store_.symbols.str(declarations[declaration].name));
    }
  }
  std::vector<Symbol> unrecognized;
  SymbolMap met;
  for (auto [id, record] : store_.reports.nameErrors.enumerate()) {
    distinct(unrecognized, met, store_.program.operands[record.site].name);
  }
  search(into.elements, unrecognized, elements);
  Candidates operations;
  for (OperationId id : definitions_.unused) {
    operations.add(store_.symbols.str(store_.program.operations[id].name));
  }
  std::vector<Symbol> undefined;
  SymbolMap listed;
  for (const UndefinedOperationRecord& record : definitions_.undefined) {
    distinct(undefined, listed, store_.program.listed[record.listed].name);
  }
  search(into.operations, undefined, operations);
}

std::string FindingCollector::suggestionFor(const SymbolMap& map, Symbol name) const {
  const std::optional<std::uint32_t> entry = map.find(name);
  return entry ? suggestions().texts[*entry] : std::string();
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
    case kOperators:
      return Rule::UnknownOperator;
    case kUndefined:
      return Rule::UndefinedOperation;
    case kDuplicates:
      return Rule::DuplicateDefinition;
    case kBits:
      return Rule::BitOutsideWidth;
    default:
      return Rule::UnusedOperation;
  }
}

FindingPlace FindingCollector::placeAt(std::size_t ordinal, Finding&) const {
  const auto [table, index] = locate(ordinal);
  const ReportRecords& reports = store_.reports;
  const ProgramRecords& program = store_.program;
  auto at = [&](std::uint64_t offset) {
    const TextPosition start = store_.source.text.position(offset);
    return FindingPlace{file_, start.line, start.column};
  };
  auto atSite = [&](OperandId site) { return at(program.operands[site].offset); };
  switch (table) {
    case kSyntax: {
      const SyntaxErrorRecord& record = store_.source.syntaxErrors[index];
      if (!record.atEnd) return at(record.offset);
      const TextPosition end = store_.source.text.endOfText();
      return FindingPlace{file_, end.line, end.column};
    }
    case kNames:
      return atSite(reports.nameErrors[idAt<NameErrorId>(index)].site);
    case kRanges:
      return atSite(reports.rangeErrors[idAt<RangeErrorId>(index)].first);
    case kPorts:
      return atSite(reports.portErrors[idAt<PortErrorId>(index)].site);
    case kRaces:
      return at(raceOffset(store_, reports.races[idAt<RaceId>(index)]));
    case kOperators:
      return atSite(reports.unknownOperators[idAt<UnknownOperatorId>(index)].site);
    case kUndefined:
      return at(program.listed[definitions_.undefined[index].listed].offset);
    case kDuplicates:
      return at(laterOffset(program, definitions_.duplicates[index]));
    case kBits:
      return at(program.bitRanges[bits_[index].range].offset);
    default:
      return at(program.operations[definitions_.unused[index]].nameOffset);
  }
}

void FindingCollector::tally(RuleTally& into) const {
  std::size_t start = 0;
  for (int table = 0; table < kTables; ++table) {
    const std::size_t count = ends_[table] - start;
    start = ends_[table];
    if (count == 0) continue;
    if (table != kRanges) {
      into.add(ruleAt(ends_[table] - 1), false, BaselineState::None, count);
      continue;
    }
    std::size_t constants = 0;
    for (auto [id, record] : store_.reports.rangeErrors.enumerate()) constants += record.warning;
    into.add(Rule::WidthConstant, false, BaselineState::None, constants);
    into.add(Rule::Width, false, BaselineState::None, count - constants);
  }
}

void FindingCollector::make(std::size_t ordinal, Finding& into) const {
  const auto [table, index] = locate(ordinal);
  const ReportRecords& reports = store_.reports;
  Maker maker(store_, file_, into);
  switch (table) {
    case kSyntax:
      return maker.syntaxError(store_.source.syntaxErrors[index]);
    case kNames: {
      const NameErrorRecord& record = reports.nameErrors[idAt<NameErrorId>(index)];
      maker.named(Rule::UnrecognizedName, "unrecognized name '", record);
      into.suggestion =
          suggestionFor(suggestions().elements, store_.program.operands[record.site].name);
      return;
    }
    case kRanges:
      return maker.rangeError(reports.rangeErrors[idAt<RangeErrorId>(index)]);
    case kPorts:
      return maker.portError(reports.portErrors[idAt<PortErrorId>(index)]);
    case kRaces:
      return maker.race(reports.races[idAt<RaceId>(index)]);
    case kOperators: {
      const NameErrorRecord& record = reports.unknownOperators[idAt<UnknownOperatorId>(index)];
      maker.named(Rule::UnknownOperator, "unrecognized generalized operator '", record);
      if (record.nearest != Symbol::none()) into.suggestion = store_.symbols.str(record.nearest);
      return;
    }
    case kUndefined: {
      const UndefinedOperationRecord& record = definitions_.undefined[index];
      maker.undefined(record);
      into.suggestion =
          suggestionFor(suggestions().operations, store_.program.listed[record.listed].name);
      return;
    }
    case kDuplicates:
      return maker.duplicate(definitions_.duplicates[index]);
    case kBits:
      return maker.bitOutside(bits_[index]);
    default:
      return maker.unused(definitions_.unused[index]);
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
