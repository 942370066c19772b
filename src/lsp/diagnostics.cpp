#include "lsp/diagnostics.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "lsp/json_text.h"
#include "lsp/protocol_types.h"
#include "lsp/source_offsets.h"

namespace vornix {
namespace {

constexpr int kErrorSeverity = 1;
constexpr int kWarningSeverity = 2;
constexpr char kSource[] = "vornix";
constexpr char kSpecificationCode[] = "specification";
constexpr std::size_t kBytesPerDiagnostic = 256;  // a guess that spares most regrowth

// Writes the diagnostics of one document into one message text.
class DiagnosticsText {
 public:
  DiagnosticsText(const OpenDocument& document, PositionEncoding encoding,
                  const ForeignLocation& elsewhere)
      : document_(document),
        encoding_(encoding),
        elsewhere_(elsewhere),
        lines_(document.text.text()) {}

  std::string write() {
    text_.reserve(kBytesPerDiagnostic * (document_.analysis.findings.size() + 1));
    text_ = R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)";
    appendJsonString(text_, document_.uri);
    text_ += ",\"version\":" + std::to_string(document_.version) + ",\"diagnostics\":[";
    const CheckEnvironment& environment = *document_.environment;
    if (!environment.usable()) {
      documentDiagnostic(kErrorSeverity, environment.specificationProblem);
    } else if (!environment.loaderReport.empty()) {
      documentDiagnostic(kWarningSeverity, "The specification " + environment.specificationPath +
                                               " has declarations that were passed over:\n" +
                                               environment.loaderReport);
    }
    for (const Finding& finding : document_.analysis.findings) findingDiagnostic(finding);
    text_ += "]}}";
    return std::move(text_);
  }

 private:
  void separate() {
    if (!first_) text_.push_back(',');
    first_ = false;
  }

  void number(std::uint64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
  }

  void position(std::size_t offset) {
    Position at = document_.text.positionAt(offset, encoding_);
    text_ += "{\"line\":";
    number(at.line);
    text_ += ",\"character\":";
    number(at.character);
    text_ += "}";
  }

  void range(TextSpan span) {
    text_ += "{\"start\":";
    position(span.begin);
    text_ += ",\"end\":";
    position(span.end);
    text_ += "}";
  }

  void head(TextSpan span, int severity, std::string_view code, std::string_view message) {
    separate();
    text_ += "{\"range\":";
    range(span);
    text_ += ",\"severity\":";
    number(static_cast<std::uint64_t>(severity));
    text_ += ",\"code\":";
    appendJsonString(text_, code);
    text_ += ",\"source\":";
    appendJsonString(text_, kSource);
    text_ += ",\"message\":";
    appendJsonString(text_, message);
  }

  // A problem of the whole document, shown on its first line.
  void documentDiagnostic(int severity, const std::string& message) {
    std::size_t end = document_.text.text().find_first_of("\r\n");
    if (end == std::string::npos) end = document_.text.text().size();
    head({0, end}, severity, kSpecificationCode, message);
    text_ += "}";
  }

  void findingDiagnostic(const Finding& finding) {
    head(lines_.spanOf(finding.range),
         finding.severity == Severity::Warning ? kWarningSeverity : kErrorSeverity,
         ruleId(finding.rule),
         finding.message.empty() ? ruleId(finding.rule) : std::string_view(finding.message));
    if (!finding.element.empty()) {
      text_ += ",\"data\":{\"element\":";
      appendJsonString(text_, finding.element);
      text_ += "}";
    }
    if (!finding.related.empty()) related(finding.related);
    text_ += "}";
  }

  void related(const std::vector<RelatedLocation>& places) {
    text_ += ",\"relatedInformation\":[";
    bool firstPlace = true;
    for (const RelatedLocation& place : places) {
      std::string location;
      if (place.file.empty() || place.file == document_.path || place.file == document_.uri) {
        std::swap(location, text_);
        text_ = "{\"uri\":";
        appendJsonString(text_, document_.uri);
        text_ += ",\"range\":";
        range(lines_.spanOf(place.range));
        text_ += "}";
        std::swap(location, text_);
      } else {
        nlohmann::json foreign = elsewhere_(place.file, place.range);
        if (foreign.is_null()) continue;
        location = serialize(foreign);
      }
      if (!firstPlace) text_.push_back(',');
      firstPlace = false;
      text_ += "{\"location\":" + location + ",\"message\":";
      appendJsonString(text_, place.message);
      text_ += "}";
    }
    text_ += "]";
  }

  const OpenDocument& document_;
  PositionEncoding encoding_;
  const ForeignLocation& elsewhere_;
  SourceOffsets lines_;
  std::string text_;
  bool first_ = true;
};

}  // namespace

std::string diagnosticsNotification(const OpenDocument& document, PositionEncoding encoding,
                                    const ForeignLocation& elsewhere) {
  return DiagnosticsText(document, encoding, elsewhere).write();
}

}  // namespace vornix
