#pragma once

#include <iosfwd>

namespace vornix {

class DeclarationTable;
class ReportBuilder;
struct GeneralLibrary;

// Resolves every micro-instruction's operation names against the store's micro-operations.
void linkMicroInstructions(ReportBuilder& store);
// Checks the micro-operations (in name order), the micro-instructions (races) and the
// logical conditions, filing every report in the store.
void checkMicroElements(ReportBuilder& store);

// Every stage after the parse, in order: link, element checks, the operator listing, the
// generalized calls and the port rule, and the store's own finishing hook.
void runCheckStages(ReportBuilder& store, const DeclarationTable& declarations,
                    const GeneralLibrary& library, std::ostream& console);

}  // namespace vornix
