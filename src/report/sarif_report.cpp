#include "report/sarif_report.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <sstream>
#include <string>

#include "common/source_text.h"
#include "common/version.h"
#include "report/baseline.h"
#include "report/baseline_marks.h"
#include "report/column_units.h"
#include "report/json_report.h"

namespace vornix {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kBaseId[] = "%SRCROOT%";
constexpr char kFingerprintKey[] = "vornixFingerprint/v1";

// A path as a URI path: every byte outside the unreserved set and "/" percent-encoded.
std::string encodePath(std::string_view path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      encoded += c;
      continue;
    }
    encoded += '%';
    encoded += kHex[byte >> 4];
    encoded += kHex[byte & 0xF];
  }
  return encoded;
}

bool isAbsolute(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

std::string fileUri(std::string_view absolutePath) {
  return "file://" + encodePath(absolutePath);
}

std::string_view level(Severity severity) {
  return severityName(severity);
}

// The rules are listed in the table's order, so a rule's index is its place there.
std::size_t ruleIndex(Rule rule) {
  return static_cast<std::size_t>(rule);
}

Json ruleDescriptor(const RuleRow& row) {
  return Json{{"id", row.id},
              {"name", row.name},
              {"shortDescription", Json{{"text", row.summary}}},
              {"fullDescription", Json{{"text", row.description}}},
              {"defaultConfiguration", Json{{"level", level(row.severity)}}},
              {"help", Json{{"text", row.help}}}};
}

}  // namespace

// The files of the run in the order the artifacts list them: the program first, then each file
// in the order the results first point into it.
class SarifRenderer::Artifacts {
 public:
  explicit Artifacts(const RunMetadata& run) : run_(run) { indexOf(run.program); }

  std::size_t indexOf(const std::string& file) {
    auto found = std::find(files_.begin(), files_.end(), file);
    if (found != files_.end()) return static_cast<std::size_t>(found - files_.begin());
    files_.push_back(file);
    return files_.size() - 1;
  }

  Json location(const std::string& file) const {
    if (isAbsolute(file) || run_.workingDirectory.empty()) {
      return Json{{"uri", isAbsolute(file) ? fileUri(file) : encodePath(file)}};
    }
    return Json{{"uri", encodePath(file)}, {"uriBaseId", kBaseId}};
  }

  Json list() const {
    Json artifacts = Json::array();
    for (const std::string& file : files_) {
      Json artifact{{"location", location(file)}};
      if (file == run_.program) artifact["roles"] = Json::array({"analysisTarget"});
      artifacts.push_back(artifact);
    }
    return artifacts;
  }

  const std::string& program() const { return run_.program; }
  const std::string& specification() const { return run_.specification; }

 private:
  const RunMetadata& run_;
  std::vector<std::string> files_;
};

namespace {

Json physicalLocation(SarifRenderer::Artifacts& artifacts, const std::string& file,
                      const SourceRange& range) {
  Json where = artifacts.location(file);
  where["index"] = artifacts.indexOf(file);
  return Json{{"artifactLocation", where},
              {"region", Json{{"startLine", range.line},
                              {"startColumn", range.column},
                              {"endLine", range.endLine},
                              {"endColumn", range.endColumn}}}};
}

Json result(SarifRenderer::Artifacts& artifacts, const Finding& finding) {
  Json location{{"physicalLocation", physicalLocation(artifacts, finding.file, finding.range)}};
  if (!finding.element.empty()) {
    location["logicalLocations"] = Json::array({Json{{"name", finding.element}}});
  }
  Json related = Json::array();
  for (const RelatedLocation& place : finding.related) {
    related.push_back(
        Json{{"id", related.size() + 1},
             {"physicalLocation", physicalLocation(artifacts, place.file, place.range)},
             {"message", Json{{"text", place.message}}}});
  }
  Json result{{"ruleId", ruleId(finding.rule)},       {"ruleIndex", ruleIndex(finding.rule)},
              {"level", level(finding.severity)},     {"message", Json{{"text", finding.message}}},
              {"locations", Json::array({location})}, {"relatedLocations", related}};
  if (finding.baseline != BaselineState::None) {
    result["baselineState"] = baselineStateName(finding.baseline);
  }
  if (!finding.fingerprint.empty()) {
    result["partialFingerprints"] = Json{{kFingerprintKey, fingerprintDigest(finding.fingerprint)}};
  }
  Json properties = Json::object();
  if (!finding.explanation.empty()) properties["explanation"] = finding.explanation;
  if (finding.afterSyntaxError) properties["afterSyntaxError"] = true;
  if (!properties.empty()) result["properties"] = properties;
  return result;
}

Json toolDriver() {
  Json rules = Json::array();
  for (const RuleRow& row : ruleTable()) rules.push_back(ruleDescriptor(row));
  return Json{{"name", "Vornix"},
              {"version", kVersion},
              {"semanticVersion", kVersion},
              {"informationUri", kHomePage},
              {"rules", rules}};
}

}  // namespace

SarifRenderer::SarifRenderer(std::ostream& out, const SourceText* program,
                             const SourceText* specification)
    : out_(out), program_(program), specification_(specification) {}

SarifRenderer::~SarifRenderer() = default;

void SarifRenderer::begin(const RunMetadata& run) {
  artifacts_ = std::make_unique<Artifacts>(run);
  text_ =
      "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": "
      "\"2.1.0\",\n  \"runs\": [\n    {\n      \"tool\": ";
  appendIndented(text_, Json{{"driver", toolDriver()}}, 3);
  if (!run.workingDirectory.empty()) {
    text_ += ",\n      \"originalUriBaseIds\": ";
    appendIndented(text_, Json{{kBaseId, Json{{"uri", fileUri(run.workingDirectory)}}}}, 3);
  }
  text_ += ",\n      \"columnKind\": \"unicodeCodePoints\",\n      \"results\": [";
}

void SarifRenderer::add(FindingEntry& entry) {
  converted_ = entry.finding();
  // SARIF counts columns in code points; the findings count bytes.
  if (program_ != nullptr) countColumnsInCodePoints(converted_, artifacts_->program(), *program_);
  if (specification_ != nullptr) {
    countColumnsInCodePoints(converted_, artifacts_->specification(), *specification_);
  }
  text_ += results_++ == 0 ? "\n        " : ",\n        ";
  appendIndented(text_, result(*artifacts_, converted_), 4);
  if (text_.size() < (std::size_t{1} << 16)) return;
  out_ << text_;
  text_.clear();
}

void SarifRenderer::end(const RunMetadata& run) {
  text_ += results_ == 0 ? "],\n      \"artifacts\": " : "\n      ],\n      \"artifacts\": ";
  appendIndented(text_, artifacts_->list(), 3);
  text_ += ",\n      \"invocations\": ";
  appendIndented(
      text_,
      Json::array({Json{{"executionSuccessful", run.completed}, {"exitCode", run.exitStatus}}}), 3);
  text_ += "\n    }\n  ]\n}\n";
  out_ << text_;
  text_.clear();
  out_.flush();
}

void writeSarifReport(std::ostream& out, const std::vector<Finding>& findings,
                      const RunMetadata& run) {
  FindingList list(findings);
  SarifRenderer renderer(out, nullptr);
  FindingRenderer* renderers[] = {&renderer};
  renderFindings(list, {}, renderers, run);
}

Json sarifReport(const std::vector<Finding>& findings, const RunMetadata& run) {
  std::ostringstream text;
  writeSarifReport(text, findings, run);
  return Json::parse(text.str());
}

}  // namespace vornix
