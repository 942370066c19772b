#pragma once

#include <memory>
#include <vector>

#include "report/report.h"

namespace vornix {

class MicroElement;

// Selects lists of a ReportSet; a mask is a sum of these bits.
enum ReportMask : unsigned {
  kPortErrors = 1,
  kNameErrors = 2,
  kRangeErrors = 4,
  kRaceConditions = 8,
  kAccessReports = 16,
};

// Every kind of report list, one per list of ReportSet.
inline constexpr ReportMask kReportKinds[] = {kPortErrors, kNameErrors, kRangeErrors,
                                              kRaceConditions, kAccessReports};

inline constexpr unsigned kAllReports = [] {
  unsigned mask = 0;
  for (ReportMask kind : kReportKinds) mask |= kind;
  return mask;
}();

// The five owned report lists carried by the store and by every micro-element.
struct ReportSet {
  std::vector<std::unique_ptr<PortErrorReport>> portErrors;
  std::vector<std::unique_ptr<NameErrorReport>> nameErrors;
  std::vector<std::unique_ptr<RangeErrorReport>> rangeErrors;
  std::vector<std::unique_ptr<RaceConditionReport>> raceConditions;
  std::vector<std::unique_ptr<AccessReport>> accessReports;

  // Binds every report of the selected lists to `element`.
  void bindReports(MicroElement* element, unsigned mask);
  // Destroys the reports of the selected lists.
  void destroyReports(unsigned mask);
  // Moves every report of `other` to the end of the same list here, keeping order.
  void appendFrom(ReportSet& other);
};

}  // namespace vornix
