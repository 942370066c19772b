#pragma once

// The texts of the report records, for the log's lines and the findings' messages. Each writes
// to any writer that takes text, characters and 64-bit integers with << (BufferedWriter,
// StringWriter).

#include <cstdint>
#include <string_view>

#include "analysis/accesses.h"
#include "analysis/port_direction.h"
#include "analysis/report_builder.h"
#include "analysis/report_records.h"

namespace vornix {

inline constexpr std::string_view kWarningLead = "(warning) ";
inline constexpr std::string_view kElementSeparator = " : ";
inline constexpr std::string_view kMathResultName = "math operation result";

template <typename Writer>
void writeSymbol(Writer& out, const ReportBuilder& store, Symbol symbol) {
  out << store.symbols.text(symbol).view();
}

// A micro-instruction's name as shown: upper case.
template <typename Writer>
void writeInstructionName(Writer& out, const ReportBuilder& store, InstructionId instruction) {
  const SymbolText text = store.symbols.text(store.program.instructions[instruction].name);
  for (char c : text.view()) out << (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

template <typename Writer>
void writeRangeMessage(Writer& out, const ReportBuilder& store, const RangeErrorRecord& record) {
  auto width = [&](OperandId operand) {
    return accessWidth(store.program, store.declarations, operand);
  };
  out << "different access width of '";
  writeSymbol(out, store, store.program.operands[record.first].name);
  out << "' (" << width(record.first) << ") and '";
  if (record.againstResult) {
    out << kMathResultName;
  } else {
    writeSymbol(out, store, store.program.operands[record.second].name);
  }
  out << "' (" << width(record.second) << ")";
}

template <typename Writer>
void writePortMessage(Writer& out, const ReportBuilder& store, const PortErrorRecord& record) {
  const Operand& site = store.program.operands[record.site];
  const DeclarationId port = store.program.declarationOf(record.site);
  const bool input = misuseOfPort(store.declarations[port].kind) == PortMisuse::InputWritten;
  out << (input ? "input port '" : "output port '");
  writeSymbol(out, store, site.name);
  out << (input ? "' is used as target" : "' is used as source");
}

// Ends with a blank after the last operation's name.
template <typename Writer>
void writeRaceMessage(Writer& out, const ReportBuilder& store, const RaceRecord& record) {
  out << "race condition for '";
  writeSymbol(out, store, store.declarations[record.element].name);
  out << "' in Micro Operations: ";
  for (RaceMemberId member : record.members) {
    const OperationId operation = store.reports.raceMembers[member];
    writeSymbol(out, store, store.program.operations[operation].name);
    out << ' ';
  }
}

}  // namespace vornix
