#include "lsp/workspace/element_recheck.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/text.h"
#include "lsp/workspace/document_checker.h"
#include "lsp/workspace/name_findings.h"
#include "lsp/workspace/open_document.h"

namespace vornix {
namespace {

constexpr std::size_t kCompareChunk = 4096;
constexpr std::string_view kInstructionsHeader = "Micro Instructions:";
constexpr std::string_view kOperationsHeader = "Micro Operations:";
constexpr std::string_view kConditionsHeader = "Logical Conditions: File Draw";
// Stand-ins that fill a block the re-check needs no element of (no block may be empty).
constexpr std::string_view kStandInInstruction = "Y1 = y1";
constexpr std::string_view kStandInOperation = "y1:";

constexpr FindingTable kElementCheckTables[] = {FindingTable::Names, FindingTable::Widths,
                                                FindingTable::Ports, FindingTable::Operators};
// The families of the findings of the program's names, each one group.
constexpr FindingTable kDefinitionTables[] = {FindingTable::Undefined, FindingTable::Duplicates,
                                              FindingTable::Unused};

bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The word a line starts with (after blanks), lower case: the name of the element it defines.
std::string leadingName(std::string_view line) {
  std::size_t begin = 0;
  while (begin < line.size() && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
  std::size_t end = begin;
  while (end < line.size() && isWordByte(line[end])) ++end;
  return lowerCopy(line.substr(begin, end - begin));
}

// Every word of a line, lower case, sorted, each once: among them the names a micro-instruction
// lists.
std::vector<std::string> wordsOf(std::string_view line) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < line.size();) {
    if (!isWordByte(line[at])) {
      ++at;
      continue;
    }
    const std::size_t begin = at;
    while (at < line.size() && isWordByte(line[at])) ++at;
    words.push_back(lowerCopy(line.substr(begin, at - begin)));
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

bool sameRange(const SourceRange& a, const SourceRange& b) {
  return a.line == b.line && a.column == b.column && a.endLine == b.endLine &&
         a.endColumn == b.endColumn;
}

// Whether two findings publish alike (a finding of the same place and text keeps its
// diagnostic).
bool sameFinding(const Finding& a, const Finding& b) {
  if (a.rule != b.rule || a.severity != b.severity || a.element != b.element ||
      a.message != b.message || a.explanation != b.explanation || a.file != b.file ||
      !sameRange(a.range, b.range) || a.suggestion != b.suggestion ||
      a.related.size() != b.related.size()) {
    return false;
  }
  for (std::size_t at = 0; at < a.related.size(); ++at) {
    if (a.related[at].file != b.related[at].file ||
        !sameRange(a.related[at].range, b.related[at].range) ||
        a.related[at].message != b.related[at].message) {
      return false;
    }
  }
  return true;
}

std::size_t commonPrefix(std::string_view a, std::string_view b) {
  const std::size_t limit = std::min(a.size(), b.size());
  std::size_t length = 0;
  while (length + kCompareChunk <= limit &&
         std::memcmp(a.data() + length, b.data() + length, kCompareChunk) == 0) {
    length += kCompareChunk;
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

std::size_t commonSuffix(std::string_view a, std::string_view b, std::size_t limit) {
  std::size_t length = 0;
  while (length + kCompareChunk <= limit &&
         std::memcmp(a.data() + a.size() - length - kCompareChunk,
                     b.data() + b.size() - length - kCompareChunk, kCompareChunk) == 0) {
    length += kCompareChunk;
  }
  while (length < limit && a[a.size() - 1 - length] == b[b.size() - 1 - length]) ++length;
  return length;
}

// Puts `with` in the place of [first, last) of `items`, moving the items after them only when
// the count changes.
template <class T>
void replaceRange(std::vector<T>& items, std::size_t first, std::size_t last,
                  std::vector<T>&& with) {
  const std::size_t common = std::min(last - first, with.size());
  std::move(with.begin(), with.begin() + static_cast<std::ptrdiff_t>(common),
            items.begin() + static_cast<std::ptrdiff_t>(first));
  const auto end = items.begin() + static_cast<std::ptrdiff_t>(first + common);
  if (common < last - first) {
    items.erase(end, items.begin() + static_cast<std::ptrdiff_t>(last));
  } else {
    items.insert(end, std::make_move_iterator(with.begin() + static_cast<std::ptrdiff_t>(common)),
                 std::make_move_iterator(with.end()));
  }
}

// The line of `offset` (from 1) among line starts that begin with 0.
std::uint32_t lineOf(const std::vector<std::size_t>& starts, std::size_t offset) {
  return static_cast<std::uint32_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                    starts.begin());
}

// The one line an edit changed: its first byte, the same before and after, and its end (before
// its line feed) before and after.
struct LineEdit {
  std::size_t begin = 0;
  std::size_t oldEnd = 0;
  std::size_t newEnd = 0;
  std::uint32_t line = 0;  // from 1
  std::ptrdiff_t delta() const {
    return static_cast<std::ptrdiff_t>(newEnd) - static_cast<std::ptrdiff_t>(oldEnd);
  }
  std::size_t moved(std::size_t offset) const {
    return offset > oldEnd ? static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) + delta())
                           : offset;
  }
};

// The line the texts differ in, when they differ in one line only and count lines alike
// (line feeds only, as the checker and the protocol both count them then).
std::optional<LineEdit> lineEditOf(const TextDocument& before, std::string_view after) {
  const std::string_view old = before.text();
  if (old.find('\r') != std::string_view::npos || after.find('\r') != std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t prefix = commonPrefix(old, after);
  const std::size_t suffix = commonSuffix(old, after, std::min(old.size(), after.size()) - prefix);
  LineEdit edit;
  const std::size_t previous = prefix == 0 ? std::string_view::npos : old.rfind('\n', prefix - 1);
  edit.begin = previous == std::string_view::npos ? 0 : previous + 1;
  edit.oldEnd = std::min(old.find('\n', prefix), old.size());
  edit.newEnd = std::min(after.find('\n', prefix), after.size());
  if (edit.oldEnd < old.size() - suffix || edit.newEnd < after.size() - suffix) {
    return std::nullopt;  // a line feed was typed or taken out
  }
  edit.line = lineOf(before.lineStarts(), edit.begin);
  return edit;
}

// The elements whose names stand on the edited line, all of one block.
struct LineElements {
  IndexedBlock* block = nullptr;
  std::vector<std::size_t> positions;  // in block->elements
};

std::optional<LineElements> elementsOn(DocumentIndex& index, const LineEdit& edit) {
  LineElements found;
  for (IndexedBlock& block : index.blocks) {
    if (block.headerSpan.begin <= edit.oldEnd && block.headerSpan.end >= edit.begin) {
      return std::nullopt;
    }
    auto first = std::lower_bound(
        block.elements.begin(), block.elements.end(), edit.begin,
        [](const IndexedElement& element, std::size_t at) { return element.nameSpan.begin < at; });
    for (auto element = first; element != block.elements.end(); ++element) {
      if (element->nameSpan.begin > edit.oldEnd) break;
      if (found.block && found.block != &block) return std::nullopt;
      found.block = &block;
      found.positions.push_back(static_cast<std::size_t>(element - block.elements.begin()));
    }
  }
  if (!found.block) return std::nullopt;
  return found;
}

IndexedBlock* blockOf(DocumentIndex& index, SymbolKind kind) {
  for (IndexedBlock& block : index.blocks) {
    if (block.kind == kind) return &block;
  }
  return nullptr;
}

// The element of the block whose span holds `offset`.
const IndexedElement* elementHolding(const IndexedBlock& block, std::size_t offset) {
  auto after = std::upper_bound(
      block.elements.begin(), block.elements.end(), offset,
      [](std::size_t at, const IndexedElement& element) { return at < element.nameSpan.begin; });
  if (after == block.elements.begin()) return nullptr;
  const IndexedElement& element = *std::prev(after);
  return element.span.contains(offset) ? &element : nullptr;
}

// The uses whose spans start in [begin, end], as positions in index.uses (which are in text
// order).
std::pair<std::size_t, std::size_t> usesBetween(const std::vector<SymbolUse>& uses,
                                                std::size_t begin, std::size_t end) {
  auto first =
      std::lower_bound(uses.begin(), uses.end(), begin,
                       [](const SymbolUse& use, std::size_t at) { return use.span.begin < at; });
  auto last = std::upper_bound(first, uses.end(), end, [](std::size_t at, const SymbolUse& use) {
    return at < use.span.begin;
  });
  return {static_cast<std::size_t>(first - uses.begin()),
          static_cast<std::size_t>(last - uses.begin())};
}

// The little program the re-check runs: lines of the document under headers of its own, each
// remembered with the document line it came from (0 for the headers and stand-ins).
class PartialProgram {
 public:
  PartialProgram() { lines_.push_back(0); }

  void add(std::string_view line, std::uint32_t from = 0) {
    if (!text_.empty()) text_ += '\n';
    starts_.push_back(text_.size());
    text_ += line;
    lines_.push_back(from);
  }

  const std::string& text() const { return text_; }
  std::uint32_t lineCount() const { return static_cast<std::uint32_t>(starts_.size()); }
  // The document line of a line of this program; 0 for none.
  std::uint32_t documentLine(std::uint32_t line) const {
    return line < lines_.size() ? lines_[line] : 0;
  }
  // The line (from 1) of an offset of this program; a line's first byte and its end.
  std::uint32_t lineAt(std::size_t offset) const { return lineOf(starts_, offset); }
  std::size_t lineStart(std::uint32_t line) const { return starts_[line - 1]; }
  std::size_t lineEnd(std::uint32_t line) const {
    return line < starts_.size() ? starts_[line] - 1 : text_.size();
  }

 private:
  std::string text_;
  std::vector<std::size_t> starts_;
  std::vector<std::uint32_t> lines_;  // by line from 1; [0] unused
};

class ElementRecheck {
 public:
  ElementRecheck(OpenDocument& document, DocumentChecker& checker, const LineEdit& edit,
                 const LineElements& elements)
      : document_(document),
        checker_(checker),
        edit_(edit),
        elements_(elements),
        old_(document.checkedText.text()),
        now_(document.text.text()) {}

  bool run() {
    const SymbolKind kind = elements_.block->kind;
    if (kind == SymbolKind::Operation) {
      if (elements_.positions.size() != 1 || !planOperation()) return false;
    } else if (kind == SymbolKind::Condition) {
      planConditions();
    } else {
      if (elements_.positions.size() != 1 || !planInstruction()) return false;
    }
    if (!check()) return false;
    // A micro-instruction's list, a name, or a name's place on its line: the findings of the
    // program's names are made again.
    const bool reviewNames = kind == SymbolKind::Instruction || namesMoved();
    std::vector<LineName> namesBefore;
    if (reviewNames) {
      DocumentIndex& index = document_.index;
      if (!blockOf(index, SymbolKind::Instruction) || !blockOf(index, SymbolKind::Operation) ||
          !blockOf(index, SymbolKind::Condition)) {
        return false;
      }
      if (!document_.names) document_.names.emplace(index);
      namesBefore = lineNames(edit_.oldEnd);
    }
    patchFindings();
    patchIndex();
    if (reviewNames) patchDefinitionFindings(namesBefore);
    return true;
  }

 private:
  const IndexedElement& edited(std::size_t position) const {
    return elements_.block->elements[elements_.positions[position]];
  }

  // The text of an unchanged line of the document (from 1), without its line feed.
  std::string_view documentLine(std::uint32_t line) const {
    const std::vector<std::size_t>& starts = document_.checkedText.lineStarts();
    const std::size_t begin = starts[line - 1];
    const std::size_t end = line < starts.size() ? starts[line] - 1 : old_.size();
    return old_.substr(begin, end - begin);
  }

  std::string_view editedLine() const {
    return now_.substr(edit_.begin, edit_.newEnd - edit_.begin);
  }

  // The edited micro-operation's line with the micro-instructions that list it and every
  // micro-operation they list: their races are all the edit can change beyond the operation
  // itself.
  // A rename takes a name defined once to one defined nowhere (else which definition is linked
  // changes, and the whole program is checked).
  bool planOperation() {
    const std::string& name = edited(0).lowerName;
    newName_ = leadingName(editedLine());
    const std::optional<std::uint32_t> group = document_.order.operationGroup(name);
    if (!group) return false;
    std::vector<std::string> names{name};
    if (newName_ != name) {
      if (!document_.order.renamable() || definesOperation(newName_) || shadowed(name)) {
        return false;
      }
      names.push_back(newName_);
      std::sort(names.begin(), names.end());
      renamed_ = true;
    } else {
      for (const FindingTable table : kElementCheckTables) replaced_.push_back({table, *group});
    }
    if (!findListingInstructions(names)) return false;
    program_.add(kInstructionsHeader);
    if (instructionLines_.empty()) program_.add(kStandInInstruction);
    for (std::uint32_t line : instructionLines_) program_.add(documentLine(line), line);
    program_.add("");
    program_.add(kOperationsHeader);
    for (std::uint32_t line : operationLines_) {
      if (line == edit_.line) editedProgramLine_ = program_.lineCount() + 1;
      program_.add(line == edit_.line ? editedLine() : documentLine(line), line);
    }
    program_.add("");
    program_.add(kConditionsHeader);
    replaced_.push_back({FindingTable::Bits, edit_.line});
    for (std::uint32_t line : instructionLines_) replaced_.push_back({FindingTable::Races, line});
    return editedProgramLine_ != 0;
  }

  // A micro-operation without a body counts as a definition for no check but the undefined
  // names', which the review makes again: a rename to its name is one to a name defined nowhere.
  bool definesOperation(const std::string& name) const {
    return std::any_of(elements_.block->elements.begin(), elements_.block->elements.end(),
                       [&](const IndexedElement& other) { return other.lowerName == name; }) ||
           shadowed(name);
  }

  bool shadowed(const std::string& name) const {
    const std::vector<IndexedElement>& shadowed = document_.index.shadowedOperations;
    return std::any_of(shadowed.begin(), shadowed.end(),
                       [&](const IndexedElement& other) { return other.lowerName == name; });
  }

  // The edited micro-instruction's line with every micro-operation it may list: its races are
  // all it can change beyond the names.
  bool planInstruction() {
    const std::vector<std::size_t>& starts = document_.checkedText.lineStarts();
    const IndexedBlock* operations = blockOf(document_.index, SymbolKind::Operation);
    if (!operations) return false;
    const std::vector<std::string> words = wordsOf(editedLine());
    for (const IndexedElement& operation : operations->elements) {
      if (std::binary_search(words.begin(), words.end(), operation.lowerName)) {
        operationLines_.push_back(lineOf(starts, operation.nameSpan.begin));
      }
    }
    std::sort(operationLines_.begin(), operationLines_.end());
    operationLines_.erase(std::unique(operationLines_.begin(), operationLines_.end()),
                          operationLines_.end());
    instructionLines_.push_back(edit_.line);
    program_.add(kInstructionsHeader);
    editedProgramLine_ = program_.lineCount() + 1;
    program_.add(editedLine(), edit_.line);
    program_.add("");
    program_.add(kOperationsHeader);
    if (operationLines_.empty()) program_.add(kStandInOperation);
    for (std::uint32_t line : operationLines_) program_.add(documentLine(line), line);
    program_.add("");
    program_.add(kConditionsHeader);
    replaced_.push_back({FindingTable::Races, edit_.line});
    return true;
  }

  // The lines of the micro-instructions that list `name` and of the micro-operations they list
  // (with `name` itself), in text order.
  bool findListingInstructions(const std::vector<std::string>& names) {
    const DocumentIndex& index = document_.index;
    const std::vector<std::size_t>& starts = document_.checkedText.lineStarts();
    const IndexedBlock* instructions = blockOf(document_.index, SymbolKind::Instruction);
    if (!instructions) return false;
    std::vector<std::string> listed = names;
    for (const SymbolUse& use : index.uses) {
      if (use.kind != SymbolKind::Operation ||
          !std::binary_search(names.begin(), names.end(), use.name)) {
        continue;
      }
      const IndexedElement* instruction = elementHolding(*instructions, use.span.begin);
      if (!instruction) return false;
      const std::uint32_t line = lineOf(starts, instruction->span.begin);
      if (!instructionLines_.empty() && instructionLines_.back() == line) continue;
      instructionLines_.push_back(line);
      auto [first, last] = usesBetween(index.uses, instruction->span.begin, instruction->span.end);
      for (std::size_t at = first; at < last; ++at) {
        if (index.uses[at].kind == SymbolKind::Operation) listed.push_back(index.uses[at].name);
      }
    }
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    for (const IndexedElement& operation : elements_.block->elements) {
      if (std::binary_search(listed.begin(), listed.end(), operation.lowerName)) {
        operationLines_.push_back(lineOf(starts, operation.nameSpan.begin));
      }
    }
    std::sort(operationLines_.begin(), operationLines_.end());
    operationLines_.erase(std::unique(operationLines_.begin(), operationLines_.end()),
                          operationLines_.end());
    return true;
  }

  void planConditions() {
    program_.add(kInstructionsHeader);
    program_.add(kStandInInstruction);
    program_.add("");
    program_.add(kOperationsHeader);
    program_.add(kStandInOperation);
    program_.add("");
    program_.add(kConditionsHeader);
    editedProgramLine_ = program_.lineCount() + 1;
    program_.add(editedLine(), edit_.line);
    for (const FindingTable table : kElementCheckTables) {
      replaced_.push_back({table, document_.order.conditionGroup(edit_.line)});
    }
    replaced_.push_back({FindingTable::Bits, edit_.line});
  }

  bool check() {
    const std::string& name = document_.path.empty() ? document_.uri : document_.path;
    file_ = name;
    analysis_ = checker_.analyze(name, program_.text(), *document_.environment);
    if (!analysis_.complete || !analysis_.buildIndex) return false;
    index_ = analysis_.buildIndex();
    return sameElements();
  }

  // The partial program holds the elements it was made of, as many on the edited line as
  // before (and nothing else there), a micro-operation under the name its line starts with.
  bool sameElements() const {
    std::vector<std::string> now;
    std::size_t instructions = 0;
    std::size_t operations = 0;
    for (const IndexedBlock& block : index_.blocks) {
      for (const IndexedElement& element : block.elements) {
        const std::uint32_t line = program_.lineAt(element.nameSpan.begin);
        if (program_.documentLine(line) == 0) continue;
        if (block.kind == SymbolKind::Instruction) ++instructions;
        if (block.kind == SymbolKind::Operation) ++operations;
        if (line != editedProgramLine_) continue;
        if (block.kind != elements_.block->kind) return false;  // another block's element
        now.push_back(element.lowerName);
      }
    }
    if (now.size() != elements_.positions.size()) return false;
    switch (elements_.block->kind) {
      case SymbolKind::Operation:
        return instructions == instructionLines_.size() && operations == operationLines_.size() &&
               now.front() == newName_;
      case SymbolKind::Instruction:
        return instructions == 1 && operations == operationLines_.size();
      default:
        return true;
    }
  }

  // Whether an element of the edited line has another name now, or its name another place.
  bool namesMoved() const {
    for (const IndexedBlock& block : index_.blocks) {
      std::size_t position = 0;
      for (const IndexedElement& element : block.elements) {
        if (program_.lineAt(element.nameSpan.begin) != editedProgramLine_) continue;
        const IndexedElement& before = edited(position++);
        const std::size_t column = element.nameSpan.begin - program_.lineStart(editedProgramLine_);
        if (element.lowerName != before.lowerName ||
            column != before.nameSpan.begin - edit_.begin) {
          return true;
        }
      }
    }
    return false;
  }

  // The finding belongs to what the re-check redoes; its lines are made the document's.
  bool adopt(Finding& finding) const {
    const std::uint32_t line = program_.documentLine(finding.range.line);
    if (line == 0 || program_.documentLine(finding.range.endLine) != line) return false;
    finding.range.line = finding.range.endLine = line;
    for (RelatedLocation& place : finding.related) {
      if (place.file != file_) continue;
      const std::uint32_t placeLine = program_.documentLine(place.range.line);
      if (placeLine == 0 || program_.documentLine(place.range.endLine) != placeLine) return false;
      place.range.line = place.range.endLine = placeLine;
    }
    return true;
  }

  void patchFindings() {
    struct Patch {
      FindingKey key;
      Finding finding;
    };
    std::vector<Patch> patches;
    if (renamed_) renameOperation();
    std::sort(replaced_.begin(), replaced_.end());
    replaced_.erase(std::unique(replaced_.begin(), replaced_.end()), replaced_.end());
    for (Finding& finding :
         reportedFindings(std::move(analysis_.findings), *document_.environment)) {
      const bool onEditedLine = program_.documentLine(finding.range.line) == edit_.line;
      if (!onEditedLine && finding.rule != Rule::Race) continue;
      if (!adopt(finding)) continue;
      FindingKey key = document_.order.keyOf(finding);
      if (!std::binary_search(replaced_.begin(), replaced_.end(), key)) continue;
      patches.push_back({key, std::move(finding)});
    }
    std::stable_sort(patches.begin(), patches.end(),
                     [](const Patch& a, const Patch& b) { return a.key < b.key; });
    // Group by group from the last, so that the places of the earlier ones stay.
    std::vector<FindingKey>& keys = document_.findingKeys;
    auto patch = patches.end();
    for (auto group = replaced_.rbegin(); group != replaced_.rend(); ++group) {
      auto firstPatch = patch;
      while (firstPatch != patches.begin() && std::prev(firstPatch)->key == *group) --firstPatch;
      std::vector<Finding> findings;
      for (auto at = firstPatch; at != patch; ++at) findings.push_back(std::move(at->finding));
      patch = firstPatch;
      auto [lower, upper] = std::equal_range(keys.begin(), keys.end(), *group);
      const auto first = static_cast<std::size_t>(lower - keys.begin());
      const auto last = static_cast<std::size_t>(upper - keys.begin());
      const std::size_t count = findings.size();
      replaceRange(document_.analysis.findings, first, last, std::move(findings));
      replaceRange(keys, first, last, std::vector<FindingKey>(count, *group));
      replaceRange(document_.diagnosticTexts, first, last, std::vector<std::string>(count));
    }
  }

  // The old name's element-check findings move to the new name's place among the others,
  // whose groups keep their order; the patch then redoes them.
  void renameOperation() {
    FindingOrder& order = document_.order;
    std::vector<FindingKey>& keys = document_.findingKeys;
    const std::uint32_t old = order.rename(edited(0).lowerName, newName_);
    const std::uint32_t group = *order.operationGroup(newName_);
    std::vector<std::pair<std::size_t, std::size_t>> moving;  // each table's findings of `old`
    for (const FindingTable table : kElementCheckTables) {
      auto [lower, upper] = std::equal_range(keys.begin(), keys.end(), FindingKey{table, old});
      moving.emplace_back(lower - keys.begin(), upper - keys.begin());
    }
    for (FindingKey& key : keys) {
      if (isElementCheckTable(key.table)) key.group = order.regroup(key.group);
    }
    for (std::size_t at = 0; at < moving.size(); ++at) {
      const FindingTable table = kElementCheckTables[at];
      auto [first, last] = moving[at];
      for (std::size_t finding = first; finding < last; ++finding) keys[finding].group = group;
      // Where the groups before the new one end, on the side of the old one it lies.
      const FindingKey place{table, group};
      const auto begin = keys.begin();
      if (last < keys.size() && keys[last] < place) {
        const auto end =
            std::lower_bound(begin + static_cast<std::ptrdiff_t>(last), keys.end(), place);
        rotateFindings(first, last, static_cast<std::size_t>(end - begin));
      } else if (first > 0 && place < keys[first - 1]) {
        const auto start =
            std::upper_bound(begin, begin + static_cast<std::ptrdiff_t>(first), place);
        rotateFindings(static_cast<std::size_t>(start - begin), first, last);
      }
    }
    for (const FindingTable table : kElementCheckTables) replaced_.push_back({table, group});
  }

  // Puts the findings [middle, last) before [first, middle).
  void rotateFindings(std::size_t first, std::size_t middle, std::size_t last) {
    auto rotate = [&](auto& items) {
      std::rotate(items.begin() + static_cast<std::ptrdiff_t>(first),
                  items.begin() + static_cast<std::ptrdiff_t>(middle),
                  items.begin() + static_cast<std::ptrdiff_t>(last));
    };
    rotate(document_.analysis.findings);
    rotate(document_.findingKeys);
    rotate(document_.diagnosticTexts);
  }

  // The names of the edited line in the document's index, which ends at `end`.
  std::vector<LineName> lineNames(std::size_t end) const {
    std::vector<LineName> names;
    for (std::size_t position = 0; position < elements_.positions.size(); ++position) {
      names.push_back({elements_.block->kind, edited(position).lowerName, false,
                       static_cast<std::uint32_t>(elements_.positions[position])});
    }
    const std::vector<SymbolUse>& uses = document_.index.uses;
    auto [first, last] = usesBetween(uses, edit_.begin, end);
    for (std::size_t at = first; at < last; ++at) {
      if (uses[at].kind == SymbolKind::Operation) {
        names.push_back({SymbolKind::Operation, uses[at].name, true, 0});
      }
    }
    return names;
  }

  // The findings of the program's names, brought up to date with the patched index: those
  // that stay the same keep their diagnostics.
  void patchDefinitionFindings(const std::vector<LineName>& before) {
    NameCensus& census = *document_.names;
    const CensusChange change = census.replaceLine(before, lineNames(edit_.newEnd));
    const NameFindings made(document_.index, census, change, document_.text.lineStarts(), file_,
                            *document_.environment, edit_.line, {edit_.begin, edit_.newEnd});
    std::vector<FindingKey>& keys = document_.findingKeys;
    std::vector<Finding>& findings = document_.analysis.findings;
    for (const FindingTable table : kDefinitionTables) {
      const FindingKey group{table, 0};
      auto [lower, upper] = std::equal_range(keys.begin(), keys.end(), group);
      const auto first = static_cast<std::size_t>(lower - keys.begin());
      const auto last = static_cast<std::size_t>(upper - keys.begin());
      const std::vector<Finding> old(findings.begin() + static_cast<std::ptrdiff_t>(first),
                                     findings.begin() + static_cast<std::ptrdiff_t>(last));
      std::vector<Finding> now = table == FindingTable::Undefined    ? made.undefined(old)
                                 : table == FindingTable::Duplicates ? made.duplicates(old)
                                                                     : made.unused(old);
      // Both lists are in text order: a finding of before is matched where it stood.
      std::vector<std::string> texts(now.size());
      std::size_t was = 0;
      for (std::size_t at = 0; at < now.size(); ++at) {
        const SourceRange& place = now[at].range;
        while (was < old.size() && std::tie(old[was].range.line, old[was].range.column) <
                                       std::tie(place.line, place.column)) {
          ++was;
        }
        if (was < old.size() && sameFinding(old[was], now[at])) {
          texts[at] = std::move(document_.diagnosticTexts[first + was]);
        }
      }
      const std::size_t count = now.size();
      replaceRange(findings, first, last, std::move(now));
      replaceRange(keys, first, last, std::vector<FindingKey>(count, group));
      replaceRange(document_.diagnosticTexts, first, last, std::move(texts));
    }
  }

  // The index of the edited line comes from the partial program's; everything after the line
  // moves by the change of its length.
  void patchIndex() {
    DocumentIndex& index = document_.index;
    const std::size_t programBegin = program_.lineStart(editedProgramLine_);
    const std::size_t programEnd = program_.lineEnd(editedProgramLine_);
    auto toDocument = [&](TextSpan span) {
      return TextSpan{span.begin - programBegin + edit_.begin,
                      span.end - programBegin + edit_.begin};
    };
    std::vector<SymbolUse> lineUses;
    auto [newFirst, newLast] = usesBetween(index_.uses, programBegin, programEnd);
    for (std::size_t at = newFirst; at < newLast; ++at) {
      SymbolUse use = std::move(index_.uses[at]);
      use.span = toDocument(use.span);
      lineUses.push_back(std::move(use));
    }
    std::vector<const IndexedElement*> lineElements;
    for (const IndexedBlock& block : index_.blocks) {
      for (const IndexedElement& element : block.elements) {
        if (program_.lineAt(element.nameSpan.begin) == editedProgramLine_) {
          lineElements.push_back(&element);
        }
      }
    }

    auto [first, last] = usesBetween(index.uses, edit_.begin, edit_.oldEnd);
    const std::size_t count = lineUses.size();
    replaceRange(index.uses, first, last, std::move(lineUses));
    for (std::size_t at = first + count; at < index.uses.size(); ++at) {
      index.uses[at].span = moved(index.uses[at].span);
    }
    for (IndexedElement& operation : index.shadowedOperations) {
      operation.span = moved(operation.span);
      operation.nameSpan = moved(operation.nameSpan);
    }
    for (IndexedBlock& block : index.blocks) {
      block.headerSpan = moved(block.headerSpan);
      for (IndexedElement& element : block.elements) {
        element.span = moved(element.span);
        element.nameSpan = moved(element.nameSpan);
      }
    }
    for (std::size_t position = 0; position < elements_.positions.size(); ++position) {
      IndexedElement& element = elements_.block->elements[elements_.positions[position]];
      element.name = lineElements[position]->name;
      element.lowerName = lineElements[position]->lowerName;
      element.span = toDocument(lineElements[position]->span);
      element.nameSpan = toDocument(lineElements[position]->nameSpan);
    }
    for (IndexedBlock& block : index.blocks) {
      block.span = block.headerSpan;
      for (const IndexedElement& element : block.elements) {
        block.span.end = std::max(block.span.end, element.span.end);
      }
    }
  }

  TextSpan moved(TextSpan span) const {
    if (span.begin <= edit_.oldEnd) return span;
    return {edit_.moved(span.begin), edit_.moved(span.end)};
  }

  OpenDocument& document_;
  DocumentChecker& checker_;
  const LineEdit& edit_;
  const LineElements& elements_;
  std::string_view old_;
  std::string_view now_;
  std::string file_;
  PartialProgram program_;
  std::uint32_t editedProgramLine_ = 0;
  std::string newName_;                          // of an edited micro-operation
  bool renamed_ = false;                         // it had another name before
  std::vector<std::uint32_t> instructionLines_;  // in text order
  std::vector<std::uint32_t> operationLines_;    // in text order
  std::vector<FindingKey> replaced_;             // the groups the re-check redoes
  DocumentAnalysis analysis_;
  DocumentIndex index_;
};

}  // namespace

bool recheckEditedElement(OpenDocument& document, DocumentChecker& checker) {
  if (!document.analysis.complete || !document.indexed || !document.environment ||
      document.environment != document.checkedEnvironment || !document.environment->usable() ||
      document.findingKeys.size() != document.analysis.findings.size() ||
      document.diagnosticTexts.size() != document.analysis.findings.size()) {
    return false;
  }
  std::optional<LineEdit> edit = lineEditOf(document.checkedText, document.text.text());
  if (!edit) return false;
  std::optional<LineElements> elements = elementsOn(document.index, *edit);
  if (!elements) return false;
  // The patch of the findings moves them out of the document: from there on it must finish.
  ElementRecheck recheck(document, checker, *edit, *elements);
  if (!recheck.run()) return false;
  document.checkedText = document.text;
  document.analysis.buildIndex = nullptr;
  return true;
}

}  // namespace vornix
