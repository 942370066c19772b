#pragma once

#include <iosfwd>

namespace vornix {

class ReportBuilder;
struct GeneralLibrary;

// The operator listing of the console: "BEGIN OF GENERALS", a line per operator file,
// "END OF GENERALS".
void listGeneralizedOperators(const GeneralLibrary& library, std::ostream& console);

// Walks every recorded access in order: each generalized call is compared with the library
// (an unknown one is reported), and every entry passes the port direction rule.
void checkGeneralizedCalls(ReportBuilder& store, const GeneralLibrary& library,
                           std::ostream& console);

}  // namespace vornix
