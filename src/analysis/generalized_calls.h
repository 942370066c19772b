#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "analysis/accesses.h"
#include "common/symbol_map.h"
#include "common/symbol_table.h"

namespace vornix {

class ReportBuilder;
struct GeneralLibrary;
struct ReportRecords;

// The operator listing of the console: "BEGIN OF GENERALS", a line per operator file,
// "END OF GENERALS".
void listGeneralizedOperators(const GeneralLibrary& library, std::ostream& console);

// The walk over the recorded accesses of the micro-operations (in name order) and the logical
// conditions (in text order): each generalized call is noted in `calls`, for the console, and
// compared with the library (an unknown one is reported in `reports`, its nearest operator left
// for nameNearestOperators), and every access passes the port rule. The store is only read, so
// walks of different elements may run on several threads, each with reports of its own.
class GeneralizedCallCheck {
 public:
  GeneralizedCallCheck(const ReportBuilder& store, ReportRecords& reports,
                       const GeneralLibrary& library, std::vector<OperandId>& calls);

  void walk(Symbol element, const RecordedAccesses& accesses);

 private:
  bool isKnown(Symbol callee);

  const ReportBuilder& store_;
  ReportRecords& reports_;
  const GeneralLibrary& library_;
  std::vector<OperandId>& calls_;
  SymbolMap known_;  // the library's answer for each callee asked about: 1 known, 0 unknown
};

// The console's line of each generalized call noted by the walk, in order.
void announceCalls(const ReportBuilder& store, const std::vector<OperandId>& calls,
                   std::ostream& console);

// Gives every unknown operator report the library's operator closest to the callee's name (none
// when none is close), in report order; a name suggested is entered into the store's symbols.
void nameNearestOperators(ReportBuilder& store, const GeneralLibrary& library);

}  // namespace vornix
