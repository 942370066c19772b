#include "analysis/generalized_calls.h"

#include <ostream>

#include "analysis/port_direction.h"
#include "analysis/report_builder.h"
#include "common/buffered_writer.h"
#include "common/nearest_name.h"
#include "specification/general_library.h"

namespace vornix {

void listGeneralizedOperators(const GeneralLibrary& library, std::ostream& console) {
  console << "BEGIN OF GENERALS\n";
  for (const std::string& name : library.operators) console << "GENERAL: " << name << "\n";
  console << "END OF GENERALS\n";
}

GeneralizedCallCheck::GeneralizedCallCheck(const ReportBuilder& store, ReportRecords& reports,
                                           const GeneralLibrary& library,
                                           std::vector<OperandId>& calls)
    : store_(store), reports_(reports), library_(library), calls_(calls) {}

bool GeneralizedCallCheck::isKnown(Symbol callee) {
  if (auto answer = known_.find(callee)) return *answer != 0;
  const bool known = library_.contains(store_.symbols.str(callee));
  known_.set(callee, known ? 1 : 0);
  return known;
}

void GeneralizedCallCheck::walk(Symbol element, const RecordedAccesses& accesses) {
  for (const RecordedAccess& access : accesses) {
    const Operand& operand = store_.program.operands[access.operand];
    if (access.kind == AccessKind::GeneralizedCall) {
      calls_.push_back(access.operand);
      if (!isKnown(operand.name)) {
        reports_.unknownOperators.append({element, access.operand, operand.name});
      }
      continue;
    }
    const ElementKind kind = store_.declarations[store_.program.declarationOf(access.operand)].kind;
    if (portMisuse(kind, access.kind)) reports_.portErrors.append({element, access.operand});
  }
}

void announceCalls(const ReportBuilder& store, const std::vector<OperandId>& calls,
                   std::ostream& console) {
  BufferedWriter out(console);
  for (OperandId call : calls) {
    out << "GENERAL CHECK: " << store.symbols.text(store.program.operands[call].name).view()
        << '\n';
  }
}

void nameNearestOperators(ReportBuilder& store, const GeneralLibrary& library) {
  SymbolMap answers;  // for each callee asked about, the symbol suggested, as bits
  IdTable<UnknownOperatorId, NameErrorRecord>& reports = store.reports.unknownOperators;
  for (UnknownOperatorId id : reports.ids()) {
    NameErrorRecord& report = reports[id];
    const Symbol callee = report.name;
    if (auto answer = answers.find(callee)) {
      report.nearest = Symbol::fromBits(*answer);
      continue;
    }
    NearestName nearest(store.symbols.text(callee).view());
    for (const std::string& name : library.operators) nearest.offer(name);
    report.nearest = nearest.nearest() ? store.symbols.intern(*nearest.nearest()) : Symbol::none();
    answers.set(callee, report.nearest.bits());
  }
}

}  // namespace vornix
