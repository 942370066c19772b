#include "report/compiler_style.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <tuple>

#include "common/buffered_writer.h"
#include "common/source_text.h"
#include "common/string_writer.h"
#include "report/finding_source.h"
#include "report/ordered_batches.h"

namespace vornix {
namespace {

constexpr std::string_view kBold = "\033[1m";
constexpr std::string_view kRed = "\033[1;31m";
constexpr std::string_view kMagenta = "\033[1;35m";
constexpr std::string_view kCyan = "\033[1;36m";
constexpr std::string_view kGreen = "\033[1;32m";
constexpr std::string_view kReset = "\033[0m";

// Writes text in a colour when colour is on.
template <typename Out>
class Painter {
 public:
  Painter(Out& out, bool color) : out_(out), color_(color) {}

  void write(std::string_view text, std::string_view colour) {
    if (color_) out_ << colour;
    out_ << text;
    if (color_) out_ << kReset;
  }
  Out& plain() { return out_; }

 private:
  Out& out_;
  bool color_;
};

// Line `number` of `file` as it was checked; std::nullopt when its text is not at hand.
std::optional<std::string_view> sourceLine(const SourceTexts& sources, const std::string& file,
                                           std::uint32_t number) {
  auto source = sources.find(file);
  if (source == sources.end()) return std::nullopt;
  return source->second->line(number);
}

std::string location(const std::string& file, const SourceRange& range) {
  return file + ':' + std::to_string(range.line) + ':' + std::to_string(range.column) + ':';
}

// The caret line's lead: the bytes before the column as blanks, tabs kept so that the caret
// sits under the token whatever the tab width.
std::string caretLead(std::string_view line, std::uint32_t column) {
  std::string lead;
  for (std::uint32_t at = 0; at + 1 < column; ++at) {
    lead += at < line.size() && line[at] == '\t' ? '\t' : ' ';
  }
  return lead;
}

// "^" under the first byte, "~" under the rest of the token on this line.
std::string caretMarks(std::string_view line, const SourceRange& range) {
  std::uint32_t end =
      range.endLine == range.line ? range.endColumn : static_cast<std::uint32_t>(line.size()) + 1;
  std::size_t width = end > range.column ? end - range.column : 1;
  return "^" + std::string(width - 1, '~');
}

template <typename Out>
void writeSourceLine(Painter<Out>& painter, const SourceTexts& lines, const std::string& file,
                     const SourceRange& range) {
  std::optional<std::string_view> line = sourceLine(lines, file, range.line);
  if (!line) return;
  std::string number = std::to_string(range.line);
  std::size_t width = std::max<std::size_t>(number.size(), 4);
  painter.plain() << ' ' << std::string(width - number.size(), ' ') << number << " | " << *line
                  << '\n';
  painter.plain() << ' ' << std::string(width, ' ') << " | " << caretLead(*line, range.column);
  painter.write(caretMarks(*line, range), kGreen);
  painter.plain() << '\n';
}

// The mark of a finding that only the parse reading on past a syntax error found.
constexpr std::string_view kAfterSyntaxError =
    "found after a syntax error, by reading on past it; the log does not have it";

template <typename Out>
void writeNote(Painter<Out>& painter, const Finding& finding, std::string_view note) {
  painter.write(location(finding.file, finding.range), kBold);
  painter.plain() << ' ';
  painter.write("note:", kCyan);
  painter.plain() << ' ' << note << '\n';
}

template <typename Out>
void writeFinding(Painter<Out>& painter, const SourceTexts& lines, const Finding& finding,
                  TextStyle style) {
  bool warning = finding.severity == Severity::Warning;
  painter.write(location(finding.file, finding.range), kBold);
  painter.plain() << ' ';
  painter.write(std::string(severityName(finding.severity)) + ':', warning ? kMagenta : kRed);
  painter.plain() << ' ';
  if (!finding.element.empty()) painter.plain() << finding.element << ": ";
  painter.plain() << finding.message << " [";
  painter.write(ruleId(finding.rule), warning ? kMagenta : kRed);
  painter.plain() << "]\n";
  if (style.carets) writeSourceLine(painter, lines, finding.file, finding.range);
  if (!finding.explanation.empty()) writeNote(painter, finding, finding.explanation);
  if (!finding.suggestion.empty()) {
    writeNote(painter, finding, "did you mean '" + finding.suggestion + "'?");
  }
  if (finding.afterSyntaxError) writeNote(painter, finding, kAfterSyntaxError);
  for (const RelatedLocation& related : finding.related) {
    painter.write(location(related.file, related.range), kBold);
    painter.plain() << ' ';
    painter.write("note:", kCyan);
    painter.plain() << ' ' << related.message << '\n';
    if (style.carets) writeSourceLine(painter, lines, related.file, related.range);
  }
}

}  // namespace

CompilerStyleRenderer::CompilerStyleRenderer(std::ostream& out, const FindingSource& source,
                                             const SourceTexts& sources, TextStyle style,
                                             unsigned helpers)
    : out_(out), source_(source), sources_(sources), style_(style), helpers_(helpers) {}

void CompilerStyleRenderer::add(FindingEntry& entry) {
  const FindingPlace place = entry.source().placeAt(entry.ordinal(), scratch_);
  if (lastFile_ >= files_.size() || files_[lastFile_] != place.file) {
    lastFile_ = static_cast<std::uint32_t>(std::find(files_.begin(), files_.end(), place.file) -
                                           files_.begin());
    if (lastFile_ == files_.size()) {
      // Findings point into the program, its specification and their operators: a few files.
      if (files_.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw std::length_error("findings in too many files");
      }
      files_.emplace_back(place.file);
      keys_.emplace_back();
    }
  }
  if (entry.ordinal() >= Key::kWarning) throw std::length_error("too many findings");
  const auto ordinal = static_cast<std::uint32_t>(entry.ordinal());
  std::vector<Key>& keys = keys_[lastFile_];
  if (!reserved_ && keys.size() == keys.capacity() && keys.size() >= kManyKeys) {
    // The first file to have many findings is the one that has nearly all of them (the
    // program): room at once for every finding still to come, instead of growing by doubling,
    // which at its peak holds the keys one and a half times over.
    const std::size_t left = source_.size() > ordinal ? source_.size() - ordinal : 0;
    keys.reserve(keys.size() + left);
    reserved_ = true;
  }
  keys.push_back(
      {place.line, entry.severity() == Severity::Warning ? ordinal | Key::kWarning : ordinal});
}

void CompilerStyleRenderer::sortKeys(std::vector<Key>& keys) {
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return std::make_pair(a.line, a.ordinal()) < std::make_pair(b.line, b.ordinal());
  });
  // Each run of findings on one line, ordered by their columns, told again.
  std::vector<std::pair<std::uint32_t, Key>> onLine;
  for (std::size_t start = 0, end = 0; start < keys.size(); start = end) {
    end = start + 1;
    while (end < keys.size() && keys[end].line == keys[start].line) ++end;
    if (end - start < 2) continue;
    onLine.clear();
    for (std::size_t at = start; at < end; ++at) {
      onLine.emplace_back(source_.placeAt(keys[at].ordinal(), scratch_).column, keys[at]);
    }
    std::sort(onLine.begin(), onLine.end(), [](const auto& a, const auto& b) {
      return std::make_pair(a.first, a.second.ordinal()) <
             std::make_pair(b.first, b.second.ordinal());
    });
    for (std::size_t at = start; at < end; ++at) keys[at] = onLine[at - start].second;
  }
}

// Findings to be written on a helper thread, in the order of their keys, and the text they make.
struct CompilerStyleRenderer::Batch {
  std::span<const Key> keys;
  std::string text;
};

void CompilerStyleRenderer::findingsTaken() {
  // The files in name order, the keys of each sorted in place: the ordinal keeps findings at one
  // place in the order they came, and sorting in place needs no second array of keys.
  std::vector<std::uint32_t> byName(files_.size());
  for (std::uint32_t index = 0; index < byName.size(); ++index) byName[index] = index;
  std::sort(byName.begin(), byName.end(),
            [&](std::uint32_t a, std::uint32_t b) { return files_[a] < files_[b]; });
  for (std::vector<Key>& keys : keys_) sortKeys(keys);
  if (helpers_ > 0) {
    writeInBatches(byName);
  } else {
    BufferedWriter out(out_);
    Painter painter(out, style_.color);
    Finding finding;
    for (std::uint32_t file : byName) {
      for (const Key& key : keys_[file]) {
        source_.make(key.ordinal(), finding);
        finding.severity = key.severity();
        writeFinding(painter, sources_, finding, style_);
      }
    }
    out.flush();
  }
  out_.flush();
}

void CompilerStyleRenderer::writeInBatches(const std::vector<std::uint32_t>& byName) {
  OrderedBatches<Batch> batches(
      helpers_,
      [this](Batch& batch) {
        StringWriter text;
        Painter painter(text, style_.color);
        Finding finding;
        for (const Key& key : batch.keys) {
          source_.make(key.ordinal(), finding);
          finding.severity = key.severity();
          writeFinding(painter, sources_, finding, style_);
        }
        batch.text = text.take();
      },
      [this](Batch& batch) { out_ << batch.text; });
  for (std::uint32_t file : byName) {
    const std::span<const Key> keys(keys_[file]);
    for (std::size_t start = 0; start < keys.size(); start += kBatch) {
      auto batch = std::make_unique<Batch>();
      batch->keys = keys.subspan(start, std::min(kBatch, keys.size() - start));
      batches.add(std::move(batch));
    }
  }
  batches.finish();
}

void writeCompilerStyle(std::ostream& out, const std::vector<Finding>& findings,
                        const SourceTexts& sources, TextStyle style) {
  FindingList list(findings);
  CompilerStyleRenderer renderer(out, list, sources, style);
  FindingRenderer* renderers[] = {&renderer};
  renderListedFindings(findings, renderers, RunMetadata{});
}

}  // namespace vornix
