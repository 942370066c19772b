#include "report/sarif_report.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <span>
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
#include "report/ordered_batches.h"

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

void writeArtifactLocation(JsonWriter& out, const std::string& file, bool relative,
                           std::size_t index) {
  out.beginObject();
  if (isAbsolute(file) || !relative) {
    out.member("uri", isAbsolute(file) ? fileUri(file) : encodePath(file));
  } else {
    out.member("uri", encodePath(file));
    out.member("uriBaseId", kBaseId);
  }
  out.member("index", std::uint64_t{index});
  out.endObject();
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
    writeArtifactLocation(out, file, relative_, indexOf(file));
  }

  std::size_t size() const { return files_.size(); }
  bool relative() const { return relative_; }
  // The files by index.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const std::string* file : files_) names.push_back(*file);
    return names;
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

template <typename Files>
void writePhysicalLocation(JsonWriter& out, Files& artifacts, const std::string& file,
                           const SourceRange& range) {
  out.beginObject();
  out.key("artifactLocation");
  artifacts.writeLocation(out, file);
  out.key("region");
  writeRegion(out, range);
  out.endObject();
}

template <typename Files>
void writeLocations(JsonWriter& out, Files& artifacts, const Finding& finding) {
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

template <typename Files>
void writeRelatedLocations(JsonWriter& out, Files& artifacts, const Finding& finding) {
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
template <typename Files>
void writeSuggestedFix(JsonWriter& out, Files& artifacts, const Finding& finding) {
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

template <typename Files>
void writeResult(JsonWriter& out, Files& artifacts, const Finding& finding) {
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

// The files of a batch formatted apart from the run: those the run's artifacts had when the
// batch was made, by index, then those new to them in the order the batch points into them.
class SarifRenderer::BatchFiles {
 public:
  BatchFiles(std::vector<std::string> known, bool relative)
      : files_(std::move(known)), known_(files_.size()), relative_(relative) {}

  void writeLocation(JsonWriter& out, const std::string& file) {
    auto found = std::find(files_.begin(), files_.end(), file);
    const auto index = static_cast<std::size_t>(found - files_.begin());
    if (found == files_.end()) files_.push_back(file);
    writeArtifactLocation(out, file, relative_, index);
  }

  std::size_t known() const { return known_; }
  // The files new to the run's artifacts, in the order first pointed into.
  std::span<const std::string> added() const {
    return std::span<const std::string>(files_).subspan(known_);
  }

 private:
  std::vector<std::string> files_;
  std::size_t known_;
  bool relative_;
};

// Findings to be formatted into results on a helper thread, and the text they make.
struct SarifRenderer::Batch {
  struct Item {
    std::size_t ordinal;
    Severity severity;
  };
  const FindingSource* source = nullptr;
  const SourceText* program = nullptr;
  std::string programFile;
  std::string specificationFile;
  bool first = false;  // holds the run's first result
  std::vector<Item> items;
  std::unique_ptr<BatchFiles> files;
  std::string text;
};

SarifRenderer::SarifRenderer(std::ostream& out, const SourceText* program,
                             const SourceText* specification, unsigned helpers)
    : out_(out), program_(program), specification_(specification), helpers_(helpers) {}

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
  finishBatches();
  artifacts_->beginProgram(program.program);
  program_ = text;
  if (!program.error.empty()) failures_.push_back({program.program, program.error});
}

// SARIF counts columns in code points; the findings count bytes.
void SarifRenderer::countColumns(Finding& finding, const SourceText* program,
                                 const std::string& programFile,
                                 const std::string& specificationFile) const {
  if (program != nullptr) countColumnsInCodePoints(finding, programFile, *program);
  if (specification_ != nullptr) {
    countColumnsInCodePoints(finding, specificationFile, *specification_);
  }
}

void SarifRenderer::add(FindingEntry& entry) {
  if (helpers_ > 0) return addToBatch(entry);
  converted_ = entry.finding();
  countColumns(converted_, program_, artifacts_->program(), artifacts_->specification());
  text_ += results_++ == 0 ? "\n        " : ",\n        ";
  JsonWriter writer(text_, 4);
  writeResult(writer, *artifacts_, converted_);
  if (text_.size() < (std::size_t{1} << 16)) return;
  out_ << text_;
  text_.clear();
}

void SarifRenderer::addToBatch(FindingEntry& entry) {
  if (!batches_) {
    batches_ = std::make_unique<OrderedBatches<Batch>>(
        helpers_, [this](Batch& batch) { writeResults(batch, *batch.files); },
        [this](Batch& batch) { take(batch); });
  }
  if (!batch_) {
    batch_ = std::make_unique<Batch>();
    batch_->source = &entry.source();
    batch_->program = program_;
    batch_->programFile = artifacts_->program();
    batch_->specificationFile = artifacts_->specification();
    batch_->first = results_ == 0;
    batch_->files = std::make_unique<BatchFiles>(artifacts_->files(), artifacts_->relative());
    batch_->items.reserve(kBatch);
  }
  batch_->items.push_back({entry.ordinal(), entry.severity()});
  ++results_;
  if (batch_->items.size() == kBatch) seal();
}

void SarifRenderer::seal() {
  batches_->add(std::move(batch_));
}

// Every batch written out.
void SarifRenderer::finishBatches() {
  if (batch_) seal();
  if (batches_) batches_->finish();
}

// Each finding of the batch made again, its columns counted and its result written, the files
// numbered by `files`.
template <typename Files>
void SarifRenderer::writeResults(Batch& batch, Files& files) const {
  batch.text.reserve(batch.items.size() * kResultRoom);
  Finding finding;
  for (std::size_t index = 0; index < batch.items.size(); ++index) {
    batch.source->make(batch.items[index].ordinal, finding);
    finding.severity = batch.items[index].severity;
    countColumns(finding, batch.program, batch.programFile, batch.specificationFile);
    batch.text += batch.first && index == 0 ? "\n        " : ",\n        ";
    JsonWriter writer(batch.text, 4);
    writeResult(writer, files, finding);
  }
}

// In order: the batch's new files join the run's artifacts, unless a batch before it added some
// after it was made; it is then written again against the run's artifacts.
void SarifRenderer::take(Batch& batch) {
  if (!batch.files->added().empty()) {
    if (artifacts_->size() == batch.files->known()) {
      for (const std::string& file : batch.files->added()) artifacts_->indexOf(file);
    } else {
      batch.text.clear();
      writeResults(batch, *artifacts_);
    }
  }
  out_ << text_ << batch.text;  // what begin() wrote comes first
  text_.clear();
}

void SarifRenderer::endProgram(const RunMetadata&) {
  finishBatches();     // the program's findings and text go with its turn
  program_ = nullptr;  // the program's text goes with its turn
}

void SarifRenderer::end(const RunMetadata& run) {
  finishBatches();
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
