#include "report/log_writer.h"

#include <map>
#include <ostream>
#include <string_view>

#include "analysis/micro_element.h"
#include "analysis/report_builder.h"
#include "common/buffered_writer.h"

namespace vornix {
namespace {

constexpr std::string_view kSyntaxErrorsLine =
    "Syntax errors detected, report might be incomplete\n";
constexpr std::string_view kFailedVerticesLead = "Failed vertices: ";
constexpr std::string_view kNamesTitle = "Unrecognized Names:\n";
constexpr std::string_view kRangesTitle = "Range access errors:\n";
constexpr std::string_view kPortsTitle = "Port access errors:\n";
constexpr std::string_view kRacesTitle = "Race conditions:\n";
constexpr std::string_view kGeneralsTitle = "Unrecognized generalized operators:\n";
constexpr std::string_view kNoErrorsLine = "No errors detected     ";

void writeLine(BufferedWriter& out, const RangeErrorReport& report) {
  const WidthMismatch& mismatch = *report.mismatch;
  if (report.warning) out << "(warning) ";
  out << report.element()->name << " : different access width of '" << mismatch.firstName << "' ("
      << mismatch.firstWidth << ") and '" << mismatch.secondName << "' (" << mismatch.secondWidth
      << ")\n";
}

void writeLine(BufferedWriter& out, const PortErrorReport& report) {
  const bool output = report.misuse->isOutput != 0;
  out << report.element()->name << (output ? " : output port '" : " : input port '")
      << report.misuse->portName << (output ? "' is used as source\n" : "' is used as target\n");
}

void writeLine(BufferedWriter& out, const RaceConditionReport& report) {
  out << report.element()->name << " : race condition for '" << report.elementName
      << "' in Micro Operations: ";
  for (const MicroOperation* operation : report.operations) out << operation->name << ' ';
  out << '\n';
}

// The title, a line per report and an empty line; nothing for an empty list. True when
// nothing was written.
template <typename ReportT>
bool writePlainSection(BufferedWriter& out, std::string_view title,
                       const std::vector<std::unique_ptr<ReportT>>& reports) {
  if (reports.empty()) return true;
  out << title;
  for (const auto& report : reports) writeLine(out, *report);
  out << '\n';
  return false;
}

// The title, a line per distinct name in byte order listing the element of every report of
// that name, and an empty line; nothing for an empty list. True when nothing was written.
bool writeGroupedSection(BufferedWriter& out, std::string_view title,
                         const std::vector<std::unique_ptr<NameErrorReport>>& reports) {
  if (reports.empty()) return true;
  std::map<std::string_view, std::vector<const NameErrorReport*>> byName;
  for (const auto& report : reports) byName[report->unrecognizedName].push_back(report.get());
  out << title;
  for (const auto& [name, named] : byName) {
    out << name << " : ";
    for (const NameErrorReport* report : named) out << report->element()->name << ' ';
    out << '\n';
  }
  out << '\n';
  return false;
}

}  // namespace

void writeLogHeader(const ReportBuilder& store, std::ostream& log) {
  if (!store.syntaxErrors) return;
  BufferedWriter out(log);
  out << kSyntaxErrorsLine;
  if (store.failedElements.empty()) return;
  out << kFailedVerticesLead;
  for (const auto& failed : store.failedElements) out << failed->elementName << ' ';
  out << "\n\n";
}

void writeReport(ReportBuilder& store, std::ostream& log) {
  const ReportSet& reports = store.reports;
  BufferedWriter out(log);
  const bool noNames = writeGroupedSection(out, kNamesTitle, reports.nameErrors);
  const bool noRanges = writePlainSection(out, kRangesTitle, reports.rangeErrors);
  const bool noPorts = writePlainSection(out, kPortsTitle, reports.portErrors);
  const bool noRaces = writePlainSection(out, kRacesTitle, reports.raceConditions);
  const bool noGenerals =
      writeGroupedSection(out, kGeneralsTitle, store.unrecognizedGeneralizedOperators);
  out.flush();
  const bool noExtras = store.writeExtraReport(log);
  const bool clean = noNames && noRanges && noPorts && noRaces && noGenerals && noExtras;
  if (clean && !store.syntaxErrors) out << kNoErrorsLine;
}

}  // namespace vornix
