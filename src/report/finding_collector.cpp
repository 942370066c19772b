#include "report/finding_collector.h"

#include <iterator>
#include <string>

#include "analysis/expression.h"
#include "analysis/report_builder.h"
#include "common/line_table.h"

namespace vornix {
namespace {

constexpr std::string_view kWarningLead = "(warning) ";

std::uint32_t lengthOf(const std::string& name) {
  return static_cast<std::uint32_t>(name.size());
}

// The log line's text after "ELEMENT : ", without the trailing blank of the list lines.
std::string messageOf(const IErrorReport& report, const MicroElement& element) {
  std::string text = report.errorText();
  if (text.compare(0, kWarningLead.size(), kWarningLead) == 0) text.erase(0, kWarningLead.size());
  const std::string lead = element.name + " : ";
  if (text.compare(0, lead.size(), lead) == 0) text.erase(0, lead.size());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class Collector {
 public:
  Collector(const ReportBuilder& store, std::string_view file) : store_(store), file_(file) {}

  std::vector<Finding> collect() {
    syntaxErrors();
    for (const auto& report : store_.reports.nameErrors) {
      add(Rule::UnrecognizedName, *report->element(),
          "unrecognized name '" + report->unrecognizedName + "'", siteRange(report->site));
    }
    for (const auto& report : store_.reports.rangeErrors) {
      add(report->warning ? Rule::WidthConstant : Rule::Width, *report->element(),
          messageOf(*report, *report->element()), siteRange(report->site));
    }
    for (const auto& report : store_.reports.portErrors) {
      add(Rule::PortDirection, *report->element(), messageOf(*report, *report->element()),
          siteRange(report->site));
    }
    for (const auto& report : store_.reports.raceConditions) race(*report);
    for (const auto& report : store_.unrecognizedGeneralizedOperators) {
      add(Rule::UnknownOperator, *report->element(),
          "unrecognized generalized operator '" + report->unrecognizedName + "'",
          siteRange(report->site));
    }
    return std::move(findings_);
  }

 private:
  void syntaxErrors() {
    const LineTable& lines = store_.source.lines;
    for (const SyntaxErrorRecord& record : store_.source.syntaxErrors) {
      SourceRange range;
      if (record.atEnd) {
        TextPosition end = lines.endOfText();
        range = {end.line, end.column, end.line, end.column};
      } else {
        range = rangeAt(lines, record.offset, record.length);
      }
      Finding finding;
      finding.rule = Rule::Syntax;
      finding.severity = defaultSeverity(Rule::Syntax);
      finding.message = record.message;
      finding.file = file_;
      finding.range = range;
      findings_.push_back(std::move(finding));
    }
  }

  // The second micro-operation's name in the instruction's list; the definitions of all of
  // them as related locations.
  void race(const RaceConditionReport& report) {
    const auto* instruction = dynamic_cast<const MicroInstruction*>(report.element());
    if (!instruction) return;
    SourceRange range =
        rangeAt(store_.source.lines, instruction->nameOffset, lengthOf(instruction->name));
    if (report.operations.size() > 1) {
      const MicroOperation* second = *std::next(report.operations.begin());
      for (const auto& listed : instruction->listed) {
        if (listed.operation != second) continue;
        range = rangeAt(store_.source.lines, listed.offset, lengthOf(listed.name));
        break;
      }
    }
    add(Rule::Race, *instruction, messageOf(report, *instruction), range);
    for (const MicroOperation* operation : report.operations) {
      findings_.back().related.push_back(
          {std::string(file_),
           rangeAt(store_.source.lines, operation->nameOffset, lengthOf(operation->name)),
           "micro-operation " + operation->name + " is defined here"});
    }
  }

  SourceRange siteRange(const ElementAccess* site) const {
    if (!site) return {};
    return rangeAt(store_.source.lines, site->offset, lengthOf(site->name));
  }

  void add(Rule rule, const MicroElement& element, std::string message, SourceRange range) {
    Finding finding;
    finding.rule = rule;
    finding.severity = defaultSeverity(rule);
    finding.element = element.name;
    finding.message = std::move(message);
    finding.file = file_;
    finding.range = range;
    findings_.push_back(std::move(finding));
  }

  const ReportBuilder& store_;
  std::string_view file_;
  std::vector<Finding> findings_;
};

}  // namespace

SourceRange rangeAt(const LineTable& lines, std::uint32_t offset, std::uint32_t length) {
  TextPosition start = lines.position(offset);
  TextPosition end = lines.position(std::uint64_t{offset} + length);
  if (end.line != start.line) end = {start.line, start.column + (length == 0 ? 0 : 1)};
  return {start.line, start.column, end.line, end.column};
}

std::vector<Finding> collectFindings(const ReportBuilder& store, std::string_view file) {
  return Collector(store, file).collect();
}

}  // namespace vornix
