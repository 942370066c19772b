#pragma once

#include <iosfwd>

#include "analysis/accesses.h"
#include "common/buffered_writer.h"
#include "common/symbol_map.h"
#include "common/symbol_table.h"

namespace vornix {

class ReportBuilder;
struct GeneralLibrary;

// The operator listing of the console: "BEGIN OF GENERALS", a line per operator file,
// "END OF GENERALS".
void listGeneralizedOperators(const GeneralLibrary& library, std::ostream& console);

// The walk over the recorded accesses of the micro-operations (in name order) and the logical
// conditions (in text order): each generalized call is announced on the console and compared
// with the library (an unknown one is reported), and every access passes the port rule.
class GeneralizedCallCheck {
 public:
  GeneralizedCallCheck(ReportBuilder& store, const GeneralLibrary& library, std::ostream& console);

  void walk(Symbol element, const RecordedAccesses& accesses);

 private:
  bool isKnown(Symbol callee);
  // The library's operator closest to an unknown callee's name; none() when none is close.
  Symbol nearestOperator(Symbol callee);

  ReportBuilder& store_;
  const GeneralLibrary& library_;
  BufferedWriter console_;
  SymbolMap known_;    // the library's answer for each callee asked about: 1 known, 0 unknown
  SymbolMap nearest_;  // nearestOperator's answer for each unknown callee, as symbol bits
};

}  // namespace vornix
