#pragma once

namespace vornix {

class ReportBuilder;

// The race conditions of every micro-instruction, in text order: one report per declared
// element that is both read and written by the instruction's micro-operations and touched by at
// least two of them, in declaration order, listing those operations in creation order. A name
// listed twice counts once; names without a micro-operation are ignored.
void findRaceConditions(ReportBuilder& store);

}  // namespace vornix
