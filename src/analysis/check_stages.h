#pragma once

#include <iosfwd>

namespace vornix {

class ReportBuilder;
struct GeneralLibrary;

// Fills the store's operation slots: every micro-operation under its name, in name order. The
// parse ends with it.
void linkMicroOperations(ReportBuilder& store);

// Every stage after the parse, in order: the operator listing, one pass over the
// micro-operations (in name order) and the logical conditions (in text order) with the element
// checks and the generalized-call and port walk, and the race analysis of the
// micro-instructions.
void runCheckStages(ReportBuilder& store, const GeneralLibrary& library, std::ostream& console);

}  // namespace vornix
