#include "analysis/report_set.h"

#include <iterator>
#include <vector>

namespace vornix {

// A list added to ReportSet needs its kind in kReportKinds, or no mask reaches it.
static_assert(sizeof(ReportSet) == std::size(kReportKinds) * sizeof(std::vector<int>),
              "every report list of ReportSet has its kind in kReportKinds");

namespace {

template <typename ReportT>
void bindList(std::vector<std::unique_ptr<ReportT>>& list, MicroElement* element) {
  for (auto& report : list) report->setElement(element);
}

template <typename ReportT>
void moveList(std::vector<std::unique_ptr<ReportT>>& to,
              std::vector<std::unique_ptr<ReportT>>& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  from.clear();
}

}  // namespace

void ReportSet::bindReports(MicroElement* element, unsigned mask) {
  if (mask & kPortErrors) bindList(portErrors, element);
  if (mask & kNameErrors) bindList(nameErrors, element);
  if (mask & kRangeErrors) bindList(rangeErrors, element);
  if (mask & kRaceConditions) bindList(raceConditions, element);
  if (mask & kAccessReports) bindList(accessReports, element);
}

void ReportSet::destroyReports(unsigned mask) {
  if (mask & kPortErrors) portErrors.clear();
  if (mask & kNameErrors) nameErrors.clear();
  if (mask & kRangeErrors) rangeErrors.clear();
  if (mask & kRaceConditions) raceConditions.clear();
  if (mask & kAccessReports) accessReports.clear();
}

void ReportSet::appendFrom(ReportSet& other) {
  moveList(portErrors, other.portErrors);
  moveList(nameErrors, other.nameErrors);
  moveList(rangeErrors, other.rangeErrors);
  moveList(raceConditions, other.raceConditions);
  moveList(accessReports, other.accessReports);
}

}  // namespace vornix
