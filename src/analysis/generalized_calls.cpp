#include "analysis/generalized_calls.h"

#include <memory>
#include <ostream>

#include "analysis/expression.h"
#include "analysis/port_direction.h"
#include "analysis/report_builder.h"
#include "specification/general_library.h"

namespace vornix {

void listGeneralizedOperators(const GeneralLibrary& library, std::ostream& console) {
  console << "BEGIN OF GENERALS\n";
  for (const std::string& name : library.operators) console << "GENERAL: " << name << "\n";
  console << "END OF GENERALS\n";
}

void checkGeneralizedCalls(ReportBuilder& store, const GeneralLibrary& library,
                           std::ostream& console) {
  for (const std::unique_ptr<AccessReport>& report : store.reports.accessReports) {
    for (const AccessEntry& entry : report->entries) {
      if (entry.kind == AccessKind::GeneralizedCall) {
        const std::string& name = entry.access->name;
        console << "GENERAL CHECK: " << name << "\n";
        if (!library.contains(name)) {
          auto unrecognized = std::make_unique<NameErrorReport>(name, entry.access);
          unrecognized->setElement(report->element());
          store.unrecognizedGeneralizedOperators.push_back(std::move(unrecognized));
        }
      }
      applyPortDirectionRule(*report, entry, store.reports.portErrors);
    }
  }
}

}  // namespace vornix
