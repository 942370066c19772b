/*
 * Renders findings as a JSON document by appending text to a buffer that is handed to the stream
 * in pieces. Without helpers, add writes each diagnostic itself; with them, it fills batches that
 * become text on helper threads and reach the stream in order, after whatever the buffer held
 * before them. Batches bring in their counts only when written out, so finishBatches must run
 * before a list is closed or more text is buffered.
 */
#include "report/json_report.h"

#include <ostream>
#include <sstream>

#include "report/baseline_marks.h"
#include "report/json_writer.h"
#include "report/ordered_batches.h"

namespace vornix {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kChunk = std::size_t{1} << 16;

void writeLocation(JsonWriter& out, const std::string& file, const SourceRange& range) {
  out.beginObject();
  out.member("file", file);
  out.member("line", range.line);
  out.member("column", range.column);
  out.member("endLine", range.endLine);
  out.member("endColumn", range.endColumn);
  out.endObject();
}

void writeDiagnostic(JsonWriter& out, const Finding& finding) {
  out.beginObject();
  out.member("rule", ruleId(finding.rule));
  out.member("severity", severityName(finding.severity));
  out.member("element", finding.element);
  out.member("message", finding.message);
  out.key("location");
  writeLocation(out, finding.file, finding.range);
  out.key("related");
  out.beginArray();
  for (const RelatedLocation& place : finding.related) {
    out.beginObject();
    out.member("message", place.message);
    out.key("location");
    writeLocation(out, place.file, place.range);
    out.endObject();
  }
  out.endArray();
  // From here on a member is written only when it has something to tell, unlike `related`, which
  // stands even as an empty array.
  if (!finding.explanation.empty()) out.member("explanation", finding.explanation);
  if (!finding.suggestion.empty()) out.member("suggestion", finding.suggestion);
  if (finding.afterSyntaxError) out.member("afterSyntaxError", true);
  if (finding.baseline != BaselineState::None) {
    out.member("baseline", baselineStateName(finding.baseline));
  }
  out.endObject();
}

// One member of an object whose members stand at `depth`: `  "key": value`.
void appendMember(std::string& text, std::string_view key, const Json& value, int depth = 1) {
  text.append(static_cast<std::size_t>(depth) * 2, ' ');
  // Dumping the key quotes and escapes it. The comma and line end after the member are left to the
  // caller.
  text += Json(key).dump();
  text += ": ";
  appendIndented(text, value, depth);
}

Json optionalText(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

void addCounts(SeverityCounts& total, const SeverityCounts& counts) {
  total.errors += counts.errors;
  total.warnings += counts.warnings;
  total.afterSyntaxError += counts.afterSyntaxError;
  total.baselined += counts.baselined;
}

Json summaryOf(const SeverityCounts& counts) {
  Json summary{{"errors", counts.errors}, {"warnings", counts.warnings}};
  if (counts.afterSyntaxError > 0) summary["afterSyntaxError"] = counts.afterSyntaxError;
  if (counts.baselined > 0) summary["baselined"] = counts.baselined;
  return summary;
}

}  // namespace

void appendIndented(std::string& text, const Json& value, int depth) {
  const std::string dumped = value.dump(2, ' ', false, Json::error_handler_t::replace);
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  for (char c : dumped) {
    text += c;
    // A line end inside a string is dumped as an escape, so each one met here is layout and
    // indenting after it changes no value.
    if (c == '\n') text += indent;
  }
}

void JsonRenderer::begin(const RunMetadata& run) {
  text_ = "{\n";
  if (run.manyPrograms) {
    appendMember(text_, "specification", run.specification);
    text_ += ",\n  \"diagnostics\": [";
    return;
  }
  appendMember(text_, "program", run.program);
  text_ += ",\n";
  appendMember(text_, "specification", run.specification);
  text_ += ",\n";
  appendMember(text_, "general", optionalText(run.general));
  text_ += ",\n";
  appendMember(text_, "log", optionalText(run.log));
  text_ += ",\n  \"diagnostics\": [";
}

void JsonRenderer::beginProgram(const RunMetadata& program, const SourceText*) {
  finishBatches();
  // The first program closes the specification file's list, still open since begin, and moves its
  // counts into the run's total.
  if (programs_++ == 0) {
    endList(1);
    text_ += "  \"programs\": [\n    {\n";
  } else {
    text_ += ",\n    {\n";
  }
  // The array's objects stand at level 2 and their members at 3, hence the six spaces before
  // "diagnostics" below.
  depth_ = 3;
  appendMember(text_, "program", program.program, depth_);
  text_ += ",\n";
  appendMember(text_, "general", optionalText(program.general), depth_);
  text_ += ",\n";
  appendMember(text_, "log", optionalText(program.log), depth_);
  if (!program.error.empty()) {
    text_ += ",\n";
    appendMember(text_, "error", program.error, depth_);
  }
  text_ += ",\n      \"diagnostics\": [";
}

// Findings to be written as diagnostics on a helper thread, the text they make and their counts.
struct JsonRenderer::Batch {
  struct Item {
    std::size_t ordinal;
    Severity severity;
  };
  const FindingSource* source = nullptr;
  bool first = false;  // holds the list's first diagnostic
  int depth = 1;
  std::vector<Item> items;
  std::string text;
  SeverityCounts counts;
};

JsonRenderer::JsonRenderer(std::ostream& out, unsigned helpers) : out_(out), helpers_(helpers) {}

// Defined here, where Batch is complete, as destroying the unique_ptr members needs.
JsonRenderer::~JsonRenderer() = default;

void JsonRenderer::addToBatch(FindingEntry& entry) {
  if (!batches_) {
    batches_ = std::make_unique<OrderedBatches<Batch>>(
        helpers_, [](Batch& batch) { writeBatch(batch); },
        [this](Batch& batch) {
          addCounts(counts_, batch.counts);
          out_ << text_ << batch.text;  // what came before the batch first
          text_.clear();
        });
  }
  if (!batch_) {
    batch_ = std::make_unique<Batch>();
    // A batch has one source, taken from its first entry, so the entries that follow must share
    // it; finishBatches seals a part-filled batch before the next program.
    batch_->source = &entry.source();
    batch_->first = listed_ == 0;
    batch_->depth = depth_;
    batch_->items.reserve(kBatch);
  }
  batch_->items.push_back({entry.ordinal(), entry.severity()});
  ++listed_;
  if (batch_->items.size() == kBatch) seal();
}

void JsonRenderer::seal() {
  batches_->add(std::move(batch_));
}

// On a helper thread: each finding made again and written.
void JsonRenderer::writeBatch(Batch& batch) {
  // A full batch reserves 128 * 512 = 65536 bytes.
  batch.text.reserve(batch.items.size() * kDiagnosticRoom);
  Finding finding;
  for (std::size_t index = 0; index < batch.items.size(); ++index) {
    batch.source->make(batch.items[index].ordinal, finding);
    // The severity the entry had when it was added replaces the one make gave, before it is
    // counted and written.
    finding.severity = batch.items[index].severity;
    batch.counts.add(finding.severity, finding.afterSyntaxError, finding.baseline);
    // The separator goes before a diagnostic, so batches join without knowing whether another
    // follows; only the list's first takes no comma.
    batch.text += batch.first && index == 0 ? "\n" : ",\n";
    batch.text.append(static_cast<std::size_t>(batch.depth + 1) * 2, ' ');
    JsonWriter writer(batch.text, batch.depth + 1);
    writeDiagnostic(writer, finding);
  }
}

void JsonRenderer::add(FindingEntry& entry) {
  if (helpers_ > 0) return addToBatch(entry);
  const Finding& finding = entry.finding();
  counts_.add(finding.severity, finding.afterSyntaxError, finding.baseline);
  // This finding is already counted, so a total of 1 marks the list's first; baselined findings
  // are in the total too.
  text_ += counts_.total() == 1 ? "\n" : ",\n";
  text_.append(static_cast<std::size_t>(depth_ + 1) * 2, ' ');
  JsonWriter writer(text_, depth_ + 1);
  writeDiagnostic(writer, finding);
  if (text_.size() >= kChunk) handOver();
}

void JsonRenderer::endProgram(const RunMetadata&) {
  finishBatches();
  endDiagnostics(depth_);
  text_ += "\n    }";
  handOver();
}

void JsonRenderer::end(const RunMetadata& run) {
  finishBatches();
  if (run.manyPrograms) {
    // Without any program the specification file's list is still open and has to be closed here.
    if (programs_ == 0) {
      endList(1);
      text_ += "  \"programs\": [],\n";
    } else {
      text_ += "\n  ],\n";
    }
    appendMember(text_, "summary", summaryOf(total_));
  } else {
    endDiagnostics(1);
  }
  text_ += "\n}\n";
  handOver();
  out_.flush();
}

// Every batch written out, its counts counted: the open list is complete.
void JsonRenderer::finishBatches() {
  // The part-filled batch goes in before the wait. Resetting `listed_` then lets the next list
  // start without a comma.
  if (batch_) batches_->add(std::move(batch_));
  if (batches_) batches_->finish();
  listed_ = 0;
}

void JsonRenderer::endList(int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  // An empty list closes right after its bracket, as "[]"; otherwise the closing bracket gets its
  // own line, six spaces in at depth 3.
  text_ += counts_.total() == 0 ? "],\n" : "\n" + indent + "],\n";
  addCounts(total_, counts_);
  counts_ = {};
}

void JsonRenderer::endDiagnostics(int depth) {
  // Copied first because endList clears `counts_`.
  const SeverityCounts counts = counts_;
  endList(depth);
  appendMember(text_, "summary", summaryOf(counts), depth);
}

void JsonRenderer::handOver() {
  out_ << text_;
  text_.clear();
}

void writeJsonReport(std::ostream& out, const std::vector<Finding>& findings,
                     const RunMetadata& run) {
  JsonRenderer renderer(out);
  FindingRenderer* renderers[] = {&renderer};
  renderListedFindings(findings, renderers, run);
}

Json jsonReport(const std::vector<Finding>& findings, const RunMetadata& run) {
  std::ostringstream text;
  writeJsonReport(text, findings, run);
  // Parsing the written text back keeps this value and the streamed document from differing.
  return Json::parse(text.str());
}

}  // namespace vornix
