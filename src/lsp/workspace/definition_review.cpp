/*
 * Derives the findings on definitions from the index alone, in a fixed sequence whose steps feed
 * each other. Merging the micro-operations fills the set of defined names, the search for
 * undefined names tests against it and fills the set of listed names, and the search for unused
 * micro-operations reads that set. The suggestions come last because they need the names gathered
 * by both searches, and they are written back into the findings made first. Names are kept as
 * views and pointers into the index, which therefore has to stay unchanged until the review is
 * done.
 */
#include "lsp/workspace/definition_review.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "common/nearest_name.h"

namespace vornix {
namespace {

// Gives the first block of the kind, or null when there is none; a second block of the same kind
// is not looked at.
const IndexedBlock* blockOf(const DocumentIndex& index, SymbolKind kind) {
  for (const IndexedBlock& block : index.blocks) {
    if (block.kind == kind) return &block;
  }
  return nullptr;
}

// The range of a name standing at `span` (on one line).
SourceRange rangeOf(const std::vector<std::size_t>& lineStarts, TextSpan span) {
  const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), span.begin);
  const auto line = static_cast<std::uint32_t>(after - lineStarts.begin());
  const auto column = static_cast<std::uint32_t>(span.begin - *std::prev(after) + 1);
  return {line, column, line, column + static_cast<std::uint32_t>(span.end - span.begin)};
}

// Serves a single run, since its sets and lists are filled along the way and not cleared. The
// index, the line starts and the file name are held by reference and must outlive it.
class Review {
 public:
  Review(const DocumentIndex& index, const std::vector<std::size_t>& lineStarts,
         const std::string& file)
      : index_(index), lineStarts_(lineStarts), file_(file) {}

  std::vector<Finding> run() {
    const IndexedBlock* instructions = blockOf(index_, SymbolKind::Instruction);
    const IndexedBlock* operations = blockOf(index_, SymbolKind::Operation);
    const IndexedBlock* conditions = blockOf(index_, SymbolKind::Condition);
    // Without all three blocks there is no partial review: the result is empty.
    if (!instructions || !operations || !conditions) return {};
    mergeOperations(*operations);
    std::vector<Finding> found;
    undefined(*instructions, found);
    duplicates(pointersTo(instructions->elements), "micro-instruction",
               "; both definitions are checked", found);
    duplicates(definitions_, "micro-operation", "; the later definition is kept", found);
    duplicates(pointersTo(conditions->elements), "logical condition",
               "; both definitions are checked", found);
    unused(*operations, found);
    suggest(found);
    return found;
  }

 private:
  static std::vector<const IndexedElement*> pointersTo(
      const std::vector<IndexedElement>& elements) {
    std::vector<const IndexedElement*> pointers;
    pointers.reserve(elements.size());
    for (const IndexedElement& element : elements) pointers.push_back(&element);
    return pointers;
  }

  // Every definition of a micro-operation, the linked and the shadowed ones, in text order.
  void mergeOperations(const IndexedBlock& operations) {
    const std::vector<const IndexedElement*> linked = pointersTo(operations.elements);
    const std::vector<const IndexedElement*> shadowed = pointersTo(index_.shadowedOperations);
    definitions_.reserve(linked.size() + shadowed.size());
    // std::merge needs both lists already sorted by the start of the name. The text order it keeps
    // lets `duplicates` tell the earlier definition from the later one.
    std::merge(linked.begin(), linked.end(), shadowed.begin(), shadowed.end(),
               std::back_inserter(definitions_),
               [](const IndexedElement* a, const IndexedElement* b) {
                 return a->nameSpan.begin < b->nameSpan.begin;
               });
    defined_.reserve(definitions_.size());
    for (const IndexedElement* operation : definitions_) defined_.insert(operation->lowerName);
  }

  Finding start(Rule rule, std::string element, TextSpan at) const {
    Finding finding;
    finding.rule = rule;
    finding.severity = defaultSeverity(rule);
    finding.element = std::move(element);
    finding.file = file_;
    finding.range = rangeOf(lineStarts_, at);
    return finding;
  }

  // Listed names no micro-operation has, in the order listed; every listed name is noted.
  void undefined(const IndexedBlock& instructions, std::vector<Finding>& found) {
    auto instruction = instructions.elements.begin();
    for (const SymbolUse& use : index_.uses) {
      if (use.kind != SymbolKind::Operation) continue;
      // Noted before the test below, so the set holds undefined names as well as defined ones.
      listed_.insert(use.name);
      // The binary search relies on bodilessOperations being sorted. A name found there is passed
      // over here, so it gets neither a finding nor a suggestion.
      if (defined_.count(use.name) != 0 ||
          std::binary_search(index_.bodilessOperations.begin(), index_.bodilessOperations.end(),
                             use.name)) {
        continue;
      }
      // Finds the micro-instruction a use stands in: the last one whose name starts at or before
      // it. With names at 5, 40 and 90, a use at 60 stops at the one at 40 and a later use at 95
      // goes on to the one at 90. The position never moves back, so the uses have to come in text
      // order.
      while (std::next(instruction) != instructions.elements.end() &&
             std::next(instruction)->nameSpan.begin <= use.span.begin) {
        ++instruction;
      }
      Finding finding = start(Rule::UndefinedOperation, instruction->name, use.span);
      finding.message = "micro-operation '" + use.name + "' is not defined";
      found.push_back(std::move(finding));
      // Grows together with `found`, which is empty when this method starts, so the name at a
      // position belongs to the finding at the same position. A finding added before this step
      // would break the match in `suggest`.
      undefinedNames_.push_back(&use.name);
    }
  }

  // Each definition whose name one before it has, with the one just before.
  void duplicates(const std::vector<const IndexedElement*>& elements, std::string_view kind,
                  std::string_view outcome, std::vector<Finding>& found) const {
    std::unordered_map<std::string_view, const IndexedElement*> last;
    last.reserve(elements.size());
    for (const IndexedElement* at : elements) {
      const IndexedElement& element = *at;
      // An entry that exists is left as it is, so `earlier` still leads to the previous definition
      // of the name.
      auto [earlier, first] = last.try_emplace(element.lowerName, at);
      if (first) continue;
      Finding finding = start(Rule::DuplicateDefinition, element.name, element.nameSpan);
      finding.message = std::string(kind) + " '" + element.name + "' is defined again";
      finding.message += outcome;
      finding.related.push_back({file_, rangeOf(lineStarts_, earlier->second->nameSpan),
                                 "the earlier definition of " + element.name + " is here"});
      found.push_back(std::move(finding));
      // Of three definitions of one name, the third thus refers to the second and not to the
      // first.
      earlier->second = at;
    }
  }

  // The linked micro-operations that no micro-instruction lists, in text order.
  void unused(const IndexedBlock& operations, std::vector<Finding>& found) {
    // Shadowed definitions are not walked here, so they get no finding of this kind.
    for (const IndexedElement& operation : operations.elements) {
      if (listed_.count(operation.lowerName) != 0) continue;
      unusedNames_.push_back(&operation.name);
      Finding finding = start(Rule::UnusedOperation, operation.name, operation.nameSpan);
      finding.message =
          "micro-operation '" + operation.name + "' is not listed by any micro-instruction";
      found.push_back(std::move(finding));
    }
  }

  // An undefined name is offered the unlisted micro-operations, in text order: one that is
  // listed is meant where it is listed.
  void suggest(std::vector<Finding>& found) const {
    // The letters of each candidate are worked out once and used again for every undefined name;
    // they share positions with unusedNames_.
    std::vector<NameLetters> letters;
    letters.reserve(unusedNames_.size());
    for (const std::string* name : unusedNames_) letters.emplace_back(*name);
    std::unordered_map<std::string_view, std::string> nearestOf;
    for (std::size_t at = 0; at < undefinedNames_.size(); ++at) {
      // A name listed in several places is searched for once, and its later findings take the
      // stored answer.
      auto [entry, fresh] = nearestOf.try_emplace(*undefinedNames_[at]);
      if (fresh) {
        NearestName nearest(*undefinedNames_[at]);
        for (std::size_t candidate = 0; candidate < unusedNames_.size(); ++candidate) {
          nearest.offer(*unusedNames_[candidate], letters[candidate]);
        }
        // An empty text stands for no near name, and it is stored too, so that the search is not
        // repeated.
        entry->second = nearest.nearest().value_or("");
      }
      found[at].suggestion = entry->second;
    }
  }

  const DocumentIndex& index_;
  const std::vector<std::size_t>& lineStarts_;
  const std::string& file_;
  std::vector<const IndexedElement*> definitions_;
  std::unordered_set<std::string_view> defined_;
  std::unordered_set<std::string_view> listed_;
  std::vector<const std::string*> unusedNames_;
  std::vector<const std::string*> undefinedNames_;  // of the first findings, one each
};

}  // namespace

std::vector<Finding> reviewDefinitions(const DocumentIndex& index,
                                       const std::vector<std::size_t>& lineStarts,
                                       const std::string& file) {
  return Review(index, lineStarts, file).run();
}

}  // namespace vornix
