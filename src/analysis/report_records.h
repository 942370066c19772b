#pragma once

// The report records of one check: plain records in the order the checks found them, naming
// their micro-element by its name and the operand they were found at.

#include <cstdint>

#include "analysis/micro_element_records.h"
#include "analysis/operand_records.h"
#include "analysis/program_declarations.h"
#include "common/id_table.h"
#include "common/symbol_table.h"

namespace vornix {

// An undeclared name used by a micro-operation or logical condition, or a generalized operator
// that the library does not have: the site's name is the unrecognized name, kept beside the
// site so that the log groups the reports by it without a look at the site's operand.
// For an operator, `nearest` is the library's operator whose name is closest, when one is close.
struct NameErrorRecord {
  Symbol element;
  OperandId site;
  Symbol name;
  Symbol nearest = Symbol::none();
};

// Two access widths that differ. `second` is an operand, or, when `againstResult` is set, the
// operand whose width a math operation's result has ("math operation result" in the text).
struct RangeErrorRecord {
  Symbol element;
  OperandId first;
  OperandId second;
  bool warning;
  bool againstResult;
};

// An input port written or an output port read (the site's declaration tells which).
struct PortErrorRecord {
  Symbol element;
  OperandId site;
};

enum class RaceMemberId : std::uint32_t {};

// A declared element read and written by the micro-operations of one micro-instruction; the
// operations that touch it are consecutive members, in creation order.
struct RaceRecord {
  InstructionId instruction;
  DeclarationId element;
  IdSpan<RaceMemberId> members;
};

enum class NameErrorId : std::uint32_t {};
enum class RangeErrorId : std::uint32_t {};
enum class PortErrorId : std::uint32_t {};
enum class RaceId : std::uint32_t {};
enum class UnknownOperatorId : std::uint32_t {};

// Every report list of a check, in log order.
struct ReportRecords {
  IdTable<NameErrorId, NameErrorRecord> nameErrors;
  IdTable<RangeErrorId, RangeErrorRecord> rangeErrors;
  IdTable<PortErrorId, PortErrorRecord> portErrors;
  IdTable<RaceId, RaceRecord> races;
  IdTable<RaceMemberId, OperationId> raceMembers;
  IdTable<UnknownOperatorId, NameErrorRecord> unknownOperators;

  // Puts every list of `later` after this one's own, record for record, and leaves `later`
  // empty; the members of a race come along with it.
  void append(ReportRecords&& later);
};

}  // namespace vornix
