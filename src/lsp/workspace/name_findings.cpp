/*
 * Remakes the findings on undefined, repeated and unlisted names after an edit of one line. Each
 * pass takes the old findings of its family, drops those the edit may have altered, builds
 * replacements from the index and the census, and merges the two by position. The census change,
 * with the counts of the line's names before and after, decides which names need this work. The
 * index, the line starts and the census must already describe the edited text.
 */
#include "lsp/workspace/name_findings.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "common/nearest_name.h"
#include "common/text.h"

namespace vornix {
namespace {

// The range of a name standing at `span` (on one line).
SourceRange rangeOf(const std::vector<std::size_t>& lineStarts, TextSpan span) {
  const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), span.begin);
  const auto line = static_cast<std::uint32_t>(after - lineStarts.begin());
  const auto column = static_cast<std::uint32_t>(span.begin - *std::prev(after) + 1);
  return {line, column, line, column + static_cast<std::uint32_t>(span.end - span.begin)};
}

bool before(const Finding& a, const Finding& b) {
  return std::tie(a.range.line, a.range.column) < std::tie(b.range.line, b.range.column);
}

bool contains(const std::vector<std::string>& sorted, const std::string& name) {
  return std::binary_search(sorted.begin(), sorted.end(), name);
}

}  // namespace

NameFindings::NameFindings(const DocumentIndex& index, const NameCensus& census,
                           const CensusChange& change, const std::vector<std::size_t>& lineStarts,
                           const std::string& file, const CheckEnvironment& environment,
                           std::uint32_t line, TextSpan lineSpan)
    : index_(index),
      census_(census),
      change_(change),
      lineStarts_(lineStarts),
      file_(file),
      environment_(environment),
      line_(line),
      lineSpan_(lineSpan) {
  for (const IndexedBlock& block : index.blocks) {
    // A block the program lacks leaves its pointer null, which the passes test for. The pointers
    // lead into the index, so it has to outlive this object.
    if (block.kind == SymbolKind::Instruction) instructions_ = &block;
    if (block.kind == SymbolKind::Operation) operations_ = &block;
    if (block.kind == SymbolKind::Condition) conditions_ = &block;
  }
}

Finding NameFindings::start(Rule rule, std::string element, TextSpan at) const {
  Finding finding;
  finding.rule = rule;
  finding.severity = defaultSeverity(rule);
  finding.element = std::move(element);
  finding.file = file_;
  finding.range = rangeOf(lineStarts_, at);
  return finding;
}

// Whether a name of the edited line became undefined or stopped being so.
bool NameFindings::changed(const std::string& name) const {
  auto found = std::lower_bound(change_.names.begin(), change_.names.end(), name);
  // A name that is not on the old or new line kept its counts, so it cannot have changed.
  if (found == change_.names.end() || *found != name) return false;
  const auto at = static_cast<std::size_t>(found - change_.names.begin());
  return change_.before[at].undefined() != change_.after[at].undefined();
}

// The listed name an undefined finding stands at.
const std::string& NameFindings::listedAt(const Finding& finding) const {
  const std::size_t offset = lineStarts_[finding.range.line - 1] + finding.range.column - 1;
  auto use =
      std::lower_bound(index_.uses.begin(), index_.uses.end(), offset,
                       [](const SymbolUse& use, std::size_t at) { return use.span.begin < at; });
  // Only a use that begins exactly there counts; otherwise the shared placeholder name is
  // returned. The search relies on the uses being in text order.
  return use != index_.uses.end() && use->span.begin == offset ? use->name : noName_;
}

std::vector<Finding> NameFindings::merged(std::vector<Finding> kept,
                                          std::vector<Finding> made) const {
  // Only the new findings pass through the environment's filter and get sorted here. The kept ones
  // must already be in line and column order, as they are when picked in sequence from an ordered
  // list; the merge depends on it.
  made = reportedFindings(std::move(made), environment_);
  std::sort(made.begin(), made.end(), before);
  std::vector<Finding> all;
  all.reserve(kept.size() + made.size());
  std::merge(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()),
             std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()),
             std::back_inserter(all), before);
  return all;
}

// Of the listings of the names that became or stopped being undefined, and of the edited
// line's, those of an undefined name.
std::vector<Finding> NameFindings::undefined(const std::vector<Finding>& before) const {
  if (!instructions_ || !operations_) return {};
  bool anyChanged = false;
  for (const std::string& name : change_.names) anyChanged = anyChanged || changed(name);
  std::vector<Finding> kept;
  for (const Finding& finding : before) {
    // Findings on the edited line always go, since its columns and names may differ now. Elsewhere
    // a finding goes only if its name changed state, and the offset lookup is skipped when no name
    // did.
    if (finding.range.line == line_ || (anyChanged && changed(listedAt(finding)))) continue;
    kept.push_back(finding);
  }
  // The names of the line, or of every listing when one of them changed.
  auto first = index_.uses.begin();
  auto last = index_.uses.end();
  // When no name changed state, only the uses on the edited line can need a new finding, so two
  // binary searches narrow the walk to them.
  if (!anyChanged) {
    first =
        std::lower_bound(first, last, lineSpan_.begin,
                         [](const SymbolUse& use, std::size_t at) { return use.span.begin < at; });
    last = std::upper_bound(first, last, lineSpan_.end, [](std::size_t at, const SymbolUse& use) {
      return at < use.span.begin;
    });
  }
  std::vector<Finding> made;
  for (auto use = first; use != last; ++use) {
    if (use->kind != SymbolKind::Operation) continue;
    const bool onLine = use->span.begin >= lineSpan_.begin && use->span.begin <= lineSpan_.end;
    if (!onLine && !changed(use->name)) continue;
    if (!census_.counts(use->name).undefined()) continue;
    // The listing belongs to the last micro-instruction whose name begins at or before it. With
    // names at 100 and 180, a use at 150 finds 180 first and steps back to 100. A use ahead of the
    // first name has no owner and is skipped.
    auto instruction = std::upper_bound(
        instructions_->elements.begin(), instructions_->elements.end(), use->span.begin,
        [](std::size_t at, const IndexedElement& element) { return at < element.nameSpan.begin; });
    if (instruction == instructions_->elements.begin()) continue;
    Finding finding = start(Rule::UndefinedOperation, std::prev(instruction)->name, use->span);
    finding.message = "micro-operation '" + use->name + "' is not defined";
    made.push_back(std::move(finding));
  }
  // Kept findings have a suggestion to start from and are only adjusted; the new ones below have
  // none and search the whole unlisted list.
  suggest(kept);
  // One search serves every listing of the same name. The keys are views of names held outside the
  // findings, so moving the findings later does not disturb them.
  std::unordered_map<std::string_view, std::string> nearestOf;
  for (Finding& finding : made) {
    const std::string& name = listedAt(finding);
    auto [entry, fresh] = nearestOf.try_emplace(name);
    if (fresh) entry->second = nearestUnlisted(name);
    finding.suggestion = entry->second;
  }
  return merged(std::move(kept), std::move(made));
}

std::string NameFindings::nearestUnlisted(const std::string& name) const {
  NearestName nearest(name);
  for (std::uint32_t at : census_.unlisted()) nearest.offer(operations_->elements[at].name);
  return nearest.nearest().value_or("");
}

// Each undefined name is offered the unlisted micro-operations in text order, the first of the
// nearest winning. A name's suggestion from before stays unless it stopped being unlisted or
// one that became unlisted is nearer (or as near and earlier).
void NameFindings::suggest(std::vector<Finding>& findings) const {
  struct Candidate {
    const std::string* name;
    std::uint32_t place;
  };
  std::vector<Candidate> added;
  std::vector<std::string> removed;  // sorted, as the names are
  for (std::size_t at = 0; at < change_.names.size(); ++at) {
    const NameCounts& was = change_.before[at];
    const NameCounts& now = change_.after[at];
    // Being unlisted both before and after is not enough: if the name now leads to a different
    // place, it counts as removed and added, because the place decides ties.
    const bool same = was.unlisted() && now.unlisted() && was.linked == now.linked;
    if (was.unlisted() && !same) removed.push_back(change_.names[at]);
    if (now.unlisted() && !same) added.push_back({&change_.names[at], now.linked});
  }
  // With the same candidates as before, no kept suggestion can change.
  if (added.empty() && removed.empty()) return;
  std::unordered_map<std::string_view, std::string> decided;
  for (Finding& finding : findings) {
    const std::string& name = listedAt(finding);
    auto [entry, fresh] = decided.try_emplace(name);
    // The first finding of a name settles the suggestion for all its others.
    if (!fresh) {
      finding.suggestion = entry->second;
      continue;
    }
    if (contains(removed, finding.suggestion)) {
      entry->second = nearestUnlisted(name);
    } else {
      std::string best = finding.suggestion;
      const std::size_t limit = closeDistance(name);
      for (const Candidate& candidate : added) {
        if (*candidate.name == name) continue;
        const std::size_t distance = nameDistance(name, *candidate.name, limit);
        // Candidates beyond the limit are never offered, even when there is no suggestion yet.
        if (distance > limit) continue;
        if (!best.empty()) {
          const std::size_t bestDistance = nameDistance(name, best, limit);
          if (distance > bestDistance) continue;
          // On equal distance the lower place wins, as in a full search in block order: a best at
          // place 7 gives way to a candidate at place 3 but not to one at 9.
          if (distance == bestDistance && candidate.place > census_.counts(best).linked) continue;
        }
        best = *candidate.name;
      }
      entry->second = std::move(best);
    }
    finding.suggestion = entry->second;
  }
}

// Every definition of a name defined twice that the line had or has, with the one before it.
std::vector<Finding> NameFindings::duplicates(const std::vector<Finding>& before) const {
  std::vector<std::string> twice;
  for (std::size_t at = 0; at < change_.names.size(); ++at) {
    for (SymbolKind kind :
         {SymbolKind::Instruction, SymbolKind::Operation, SymbolKind::Condition}) {
      // Both sides count. A name going from 1 definition to 2 needs a finding, and one going from
      // 2 to 1 must lose its old one.
      if (change_.before[at].definitions(kind) > 1 || change_.after[at].definitions(kind) > 1) {
        twice.push_back(change_.names[at]);
        break;
      }
    }
  }
  if (twice.empty()) return before;
  std::vector<Finding> kept;
  for (const Finding& finding : before) {
    // Findings are dropped by name, whatever block they came from, so all three blocks are gone
    // through again for these names below.
    if (!contains(twice, lowerCopy(finding.element))) kept.push_back(finding);
  }
  std::vector<Finding> made;
  auto inBlock = [&](std::vector<const IndexedElement*> elements, std::string_view kind,
                     std::string_view outcome) {
    // Shadowed definitions were appended after those of the block, so sorting by position is
    // needed before one can be called the earlier.
    std::sort(elements.begin(), elements.end(),
              [](const auto* a, const auto* b) { return a->nameSpan.begin < b->nameSpan.begin; });
    std::unordered_map<std::string_view, const IndexedElement*> last;
    for (const IndexedElement* element : elements) {
      auto [earlier, first] = last.try_emplace(element->lowerName, element);
      if (first) continue;
      Finding finding = start(Rule::DuplicateDefinition, element->name, element->nameSpan);
      finding.message = std::string(kind) + " '" + element->name + "' is defined again";
      finding.message += outcome;
      finding.related.push_back({file_, rangeOf(lineStarts_, earlier->second->nameSpan),
                                 "the earlier definition of " + element->name + " is here"});
      made.push_back(std::move(finding));
      earlier->second = element;
    }
  };
  auto named = [&](const IndexedBlock* block, const std::vector<IndexedElement>* more) {
    std::vector<const IndexedElement*> elements;
    for (const std::vector<IndexedElement>* list : {block ? &block->elements : nullptr, more}) {
      if (!list) continue;
      for (const IndexedElement& element : *list) {
        if (contains(twice, element.lowerName)) elements.push_back(&element);
      }
    }
    return elements;
  };
  inBlock(named(instructions_, nullptr), "micro-instruction", "; both definitions are checked");
  inBlock(named(operations_, &index_.shadowedOperations), "micro-operation",
          "; the later definition is kept");
  inBlock(named(conditions_, nullptr), "logical condition", "; both definitions are checked");
  return merged(std::move(kept), std::move(made));
}

// The unlisted micro-operations among the names the line had or has.
std::vector<Finding> NameFindings::unused(const std::vector<Finding>& before) const {
  if (!instructions_ || !operations_) return {};
  std::vector<Finding> kept;
  for (const Finding& finding : before) {
    if (!contains(change_.names, finding.element)) kept.push_back(finding);
  }
  std::vector<Finding> made;
  // Names occur once in the change, so a micro-operation on both the old and the new line gets a
  // single finding. One whose name the edit started to list is passed over and gets none.
  for (const NameCounts& counts : change_.after) {
    if (!counts.unlisted()) continue;
    const IndexedElement& operation = operations_->elements[counts.linked];
    Finding finding = start(Rule::UnusedOperation, operation.name, operation.nameSpan);
    finding.message =
        "micro-operation '" + operation.name + "' is not listed by any micro-instruction";
    made.push_back(std::move(finding));
  }
  return merged(std::move(kept), std::move(made));
}

}  // namespace vornix
