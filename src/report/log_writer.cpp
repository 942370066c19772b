#include "report/log_writer.h"

#include <map>
#include <ostream>
#include <string_view>

#include "analysis/micro_element.h"
#include "analysis/report_builder.h"

namespace vornix {
namespace {

constexpr const char* kSyntaxErrorsLine = "Syntax errors detected, report might be incomplete\n";
constexpr const char* kFailedVerticesLead = "Failed vertices: ";
constexpr const char* kNamesTitle = "Unrecognized Names:\n";
constexpr const char* kRangesTitle = "Range access errors:\n";
constexpr const char* kPortsTitle = "Port access errors:\n";
constexpr const char* kRacesTitle = "Race conditions:\n";
constexpr const char* kGeneralsTitle = "Unrecognized generalized operators:\n";
constexpr const char* kNoErrorsLine = "No errors detected     ";

// A borrowed view of an owned report list, as the section writers take it.
template <typename ViewT, typename ReportT>
std::vector<const ViewT*> borrowed(const std::vector<std::unique_ptr<ReportT>>& list) {
  std::vector<const ViewT*> view;
  view.reserve(list.size());
  for (const auto& report : list) view.push_back(report.get());
  return view;
}

}  // namespace

void writeLogHeader(const ReportBuilder& store, std::ostream& log) {
  if (!store.syntaxErrors) return;
  log << kSyntaxErrorsLine;
  if (store.failedElements.empty()) return;
  log << kFailedVerticesLead;
  for (const auto& failed : store.failedElements) log << failed->elementName << ' ';
  log << "\n\n";
}

void writeReport(ReportBuilder& store, std::ostream& log) {
  const ReportSet& reports = store.reports;
  const bool noNames =
      writeGroupedSection(log, kNamesTitle, borrowed<NameErrorReport>(reports.nameErrors));
  const bool noRanges =
      writePlainSection(log, kRangesTitle, borrowed<IErrorReport>(reports.rangeErrors));
  const bool noPorts =
      writePlainSection(log, kPortsTitle, borrowed<IErrorReport>(reports.portErrors));
  const bool noRaces =
      writePlainSection(log, kRacesTitle, borrowed<IErrorReport>(reports.raceConditions));
  const bool noGenerals = writeGroupedSection(
      log, kGeneralsTitle, borrowed<NameErrorReport>(store.unrecognizedGeneralizedOperators));
  const bool noExtras = store.writeExtraReport(log);
  const bool clean = noNames && noRanges && noPorts && noRaces && noGenerals && noExtras;
  if (clean && !store.syntaxErrors) log << kNoErrorsLine;
}

bool writePlainSection(std::ostream& log, const std::string& title,
                       const std::vector<const IErrorReport*>& reports) {
  if (reports.empty()) return true;
  log << title;
  for (const IErrorReport* report : reports) log << report->errorText() << '\n';
  log << '\n';
  return false;
}

bool writeGroupedSection(std::ostream& log, const std::string& title,
                         const std::vector<const NameErrorReport*>& reports) {
  std::map<std::string_view, std::vector<const NameErrorReport*>> byName;
  for (const NameErrorReport* report : reports) byName[report->unrecognizedName].push_back(report);
  if (byName.empty()) return true;
  log << title;
  for (const auto& [name, named] : byName) {
    log << name << " : ";
    for (const NameErrorReport* report : named) log << report->element()->name << ' ';
    log << '\n';
  }
  log << '\n';
  return false;
}

}  // namespace vornix
