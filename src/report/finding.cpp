#include "report/finding.h"

namespace vornix {

std::string_view ruleId(Rule rule) {
  switch (rule) {
    case Rule::Syntax:
      return "syntax";
    case Rule::UnrecognizedName:
      return "unrecognized-name";
    case Rule::Width:
      return "width";
    case Rule::WidthConstant:
      return "width-constant";
    case Rule::PortDirection:
      return "port-direction";
    case Rule::Race:
      return "race";
    case Rule::UnknownOperator:
      return "unknown-operator";
  }
  return "";
}

Severity defaultSeverity(Rule rule) {
  return rule == Rule::WidthConstant ? Severity::Warning : Severity::Error;
}

std::string_view severityName(Severity severity) {
  return severity == Severity::Warning ? "warning" : "error";
}

}  // namespace vornix
