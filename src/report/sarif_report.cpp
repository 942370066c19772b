#include "report/sarif_report.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_map>

#include "common/source_text.h"
#include "common/version.h"
#include "report/baseline.h"
#include "report/baseline_marks.h"
#include "report/column_units.h"
#include "report/json_report.h"
#include "report/json_writer.h"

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
  Json configuration{{"level", level(row.severity)}};
  if (!row.onByDefault) configuration["enabled"] = false;
  return Json{{"id", row.id},
              {"name", row.name},
              {"shortDescription", Json{{"text", row.summary}}},
              {"fullDescription", Json{{"text", row.description}}},
              {"defaultConfiguration", configuration},
              {"help", Json{{"text", row.help}}}};
}

}  // namespace

// The files of the run in the order the artifacts list them: the program first (each program in
// the order they come, with several), then each file in the order the results first point into
// it.
class SarifRenderer::Artifacts {
 public:
  explicit Artifacts(const RunMetadata& run)
      : specification_(run.specification), relative_(!run.workingDirectory.empty()) {
    if (!run.manyPrograms) beginProgram(run.program);
  }

  // Makes `file` the program whose results come next, and an analysis target.
  void beginProgram(const std::string& file) {
    program_ = file;
    const std::size_t index = indexOf(file);
    if (targets_.size() <= index) targets_.resize(index + 1, false);
    targets_[index] = true;
  }

  std::size_t indexOf(const std::string& file) {
    auto [place, added] = indices_.try_emplace(file, files_.size());
    if (added) files_.push_back(&place->first);
    return place->second;
  }

  Json location(const std::string& file) const {
    if (isAbsolute(file) || !relative_) {
      return Json{{"uri", isAbsolute(file) ? fileUri(file) : encodePath(file)}};
    }
    return Json{{"uri", encodePath(file)}, {"uriBaseId", kBaseId}};
  }

  // The artifact location of `file` with its index in the list.
  void writeLocation(JsonWriter& out, const std::string& file) {
    out.beginObject();
    if (isAbsolute(file) || !relative_) {
      out.member("uri", isAbsolute(file) ? fileUri(file) : encodePath(file));
    } else {
      out.member("uri", encodePath(file));
      out.member("uriBaseId", kBaseId);
    }
    out.member("index", std::uint64_t{indexOf(file)});
    out.endObject();
  }

  Json list() const {
    Json artifacts = Json::array();
    for (std::size_t index = 0; index < files_.size(); ++index) {
      Json artifact{{"location", location(*files_[index])}};
      if (index < targets_.size() && targets_[index]) {
        artifact["roles"] = Json::array({"analysisTarget"});
      }
      artifacts.push_back(artifact);
    }
    return artifacts;
  }

  const std::string& program() const { return program_; }
  const std::string& specification() const { return specification_; }

 private:
  std::string specification_;
  bool relative_;        // relative paths are given against the working directory
  std::string program_;  // the program whose results come now
  std::unordered_map<std::string, std::size_t> indices_;
  std::vector<const std::string*> files_;  // the keys of indices_, by index
  std::vector<bool> targets_;              // by index: the file is a program of the run
};

namespace {

void writeRegion(JsonWriter& out, const SourceRange& range) {
  out.beginObject();
  out.member("startLine", range.line);
  out.member("startColumn", range.column);
  out.member("endLine", range.endLine);
  out.member("endColumn", range.endColumn);
  out.endObject();
}

void writePhysicalLocation(JsonWriter& out, SarifRenderer::Artifacts& artifacts,
                           const std::string& file, const SourceRange& range) {
  out.beginObject();
  out.key("artifactLocation");
  artifacts.writeLocation(out, file);
  out.key("region");
  writeRegion(out, range);
  out.endObject();
}

void writeLocations(JsonWriter& out, SarifRenderer::Artifacts& artifacts, const Finding& finding) {
  out.beginArray();
  out.beginObject();
  out.key("physicalLocation");
  writePhysicalLocation(out, artifacts, finding.file, finding.range);
  if (!finding.element.empty()) {
    out.key("logicalLocations");
    out.beginArray();
    out.beginObject();
    out.member("name", finding.element);
    out.endObject();
    out.endArray();
  }
  out.endObject();
  out.endArray();
}

void writeText(JsonWriter& out, std::string_view name, std::string_view text) {
  out.key(name);
  out.beginObject();
  out.member("text", text);
  out.endObject();
}

void writeRelatedLocations(JsonWriter& out, SarifRenderer::Artifacts& artifacts,
                           const Finding& finding) {
  out.beginArray();
  std::uint64_t id = 0;
  for (const RelatedLocation& place : finding.related) {
    out.beginObject();
    out.member("id", ++id);
    out.key("physicalLocation");
    writePhysicalLocation(out, artifacts, place.file, place.range);
    writeText(out, "message", place.message);
    out.endObject();
  }
  out.endArray();
}

// The fix a suggestion makes: the name at the finding's place replaced by the suggested one.
void writeSuggestedFix(JsonWriter& out, SarifRenderer::Artifacts& artifacts,
                       const Finding& finding) {
  out.key("fixes");
  out.beginArray();
  out.beginObject();
  writeText(out, "description", "Replace with '" + finding.suggestion + "'");
  out.key("artifactChanges");
  out.beginArray();
  out.beginObject();
  out.key("artifactLocation");
  artifacts.writeLocation(out, finding.file);
  out.key("replacements");
  out.beginArray();
  out.beginObject();
  out.key("deletedRegion");
  writeRegion(out, finding.range);
  writeText(out, "insertedContent", finding.suggestion);
  out.endObject();
  out.endArray();
  out.endObject();
  out.endArray();
  out.endObject();
  out.endArray();
}

void writeProperties(JsonWriter& out, const Finding& finding) {
  if (finding.explanation.empty() && !finding.afterSyntaxError) return;
  out.key("properties");
  out.beginObject();
  if (!finding.explanation.empty()) out.member("explanation", finding.explanation);
  if (finding.afterSyntaxError) out.member("afterSyntaxError", true);
  out.endObject();
}

void writeResult(JsonWriter& out, SarifRenderer::Artifacts& artifacts, const Finding& finding) {
  out.beginObject();
  out.member("ruleId", ruleId(finding.rule));
  out.member("ruleIndex", std::uint64_t{ruleIndex(finding.rule)});
  out.member("level", level(finding.severity));
  writeText(out, "message", finding.message);
  out.key("locations");
  writeLocations(out, artifacts, finding);
  out.key("relatedLocations");
  writeRelatedLocations(out, artifacts, finding);
  if (!finding.suggestion.empty()) writeSuggestedFix(out, artifacts, finding);
  if (finding.baseline != BaselineState::None) {
    out.member("baselineState", baselineStateName(finding.baseline));
  }
  if (!finding.fingerprint.empty()) {
    out.key("partialFingerprints");
    out.beginObject();
    out.member(kFingerprintKey, fingerprintDigest(finding.fingerprint));
    out.endObject();
  }
  writeProperties(out, finding);
  out.endObject();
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

void SarifRenderer::beginProgram(const RunMetadata& program, const SourceText* text) {
  artifacts_->beginProgram(program.program);
  program_ = text;
  if (!program.error.empty()) failures_.push_back({program.program, program.error});
}

void SarifRenderer::add(FindingEntry& entry) {
  converted_ = entry.finding();
  // SARIF counts columns in code points; the findings count bytes.
  if (program_ != nullptr) countColumnsInCodePoints(converted_, artifacts_->program(), *program_);
  if (specification_ != nullptr) {
    countColumnsInCodePoints(converted_, artifacts_->specification(), *specification_);
  }
  text_ += results_++ == 0 ? "\n        " : ",\n        ";
  JsonWriter writer(text_, 4);
  writeResult(writer, *artifacts_, converted_);
  if (text_.size() < (std::size_t{1} << 16)) return;
  out_ << text_;
  text_.clear();
}

void SarifRenderer::endProgram(const RunMetadata&) {
  program_ = nullptr;  // the program's text goes with its turn
}

void SarifRenderer::end(const RunMetadata& run) {
  text_ += results_ == 0 ? "],\n      \"artifacts\": " : "\n      ],\n      \"artifacts\": ";
  appendIndented(text_, artifacts_->list(), 3);
  text_ += ",\n      \"invocations\": ";
  Json invocation{{"executionSuccessful", run.completed}, {"exitCode", run.exitStatus}};
  if (!failures_.empty()) invocation["toolExecutionNotifications"] = notifications();
  appendIndented(text_, Json::array({invocation}), 3);
  text_ += "\n    }\n  ]\n}\n";
  out_ << text_;
  text_.clear();
  out_.flush();
}

// One error notification for each program whose check did not complete, at the program.
nlohmann::ordered_json SarifRenderer::notifications() const {
  Json list = Json::array();
  for (const auto& [file, error] : failures_) {
    Json artifact = artifacts_->location(file);
    artifact["index"] = artifacts_->indexOf(file);
    list.push_back(
        Json{{"level", "error"},
             {"message", Json{{"text", error}}},
             {"locations",
              Json::array({Json{{"physicalLocation", Json{{"artifactLocation", artifact}}}}})}});
  }
  return list;
}

void writeSarifReport(std::ostream& out, const std::vector<Finding>& findings,
                      const RunMetadata& run) {
  SarifRenderer renderer(out, nullptr);
  FindingRenderer* renderers[] = {&renderer};
  renderListedFindings(findings, renderers, run);
}

Json sarifReport(const std::vector<Finding>& findings, const RunMetadata& run) {
  std::ostringstream text;
  writeSarifReport(text, findings, run);
  return Json::parse(text.str());
}

}  // namespace vornix
