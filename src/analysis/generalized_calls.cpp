#include "analysis/generalized_calls.h"

#include <ostream>

#include "analysis/port_direction.h"
#include "analysis/report_builder.h"
#include "common/nearest_name.h"
#include "specification/general_library.h"

namespace vornix {

void listGeneralizedOperators(const GeneralLibrary& library, std::ostream& console) {
  console << "BEGIN OF GENERALS\n";
  for (const std::string& name : library.operators) console << "GENERAL: " << name << "\n";
  console << "END OF GENERALS\n";
}

GeneralizedCallCheck::GeneralizedCallCheck(ReportBuilder& store, const GeneralLibrary& library,
                                           std::ostream& console)
    : store_(store), library_(library), console_(console) {}

bool GeneralizedCallCheck::isKnown(Symbol callee) {
  if (auto answer = known_.find(callee)) return *answer != 0;
  const bool known = library_.contains(store_.symbols.str(callee));
  known_.set(callee, known ? 1 : 0);
  return known;
}

Symbol GeneralizedCallCheck::nearestOperator(Symbol callee) {
  if (auto answer = nearest_.find(callee)) return Symbol::fromBits(*answer);
  NearestName nearest(store_.symbols.text(callee).view());
  for (const std::string& name : library_.operators) nearest.offer(name);
  const Symbol found =
      nearest.nearest() ? store_.symbols.intern(*nearest.nearest()) : Symbol::none();
  nearest_.set(callee, found.bits());
  return found;
}

void GeneralizedCallCheck::walk(Symbol element, const RecordedAccesses& accesses) {
  for (const RecordedAccess& access : accesses) {
    const Operand& operand = store_.program.operands[access.operand];
    if (access.kind == AccessKind::GeneralizedCall) {
      console_ << "GENERAL CHECK: " << store_.symbols.text(operand.name).view() << '\n';
      if (!isKnown(operand.name)) {
        store_.reports.unknownOperators.append(
            {element, access.operand, nearestOperator(operand.name)});
      }
      continue;
    }
    const ElementKind kind = store_.declarations[operand.declaration].kind;
    if (portMisuse(kind, access.kind)) store_.reports.portErrors.append({element, access.operand});
  }
}

}  // namespace vornix
