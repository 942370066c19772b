/*
 * Counts how often each name is defined and listed, first over a whole index, then by taking one
 * line's names out and putting its new ones in. The unlisted micro-operations are kept as a sorted
 * list beside the counts, so reading them needs no pass over the program. Each replacement returns
 * the counts from before and after, which show what the edit altered.
 */
#include "lsp/workspace/name_census.h"

#include <algorithm>

namespace vornix {

std::uint32_t NameCounts::definitions(SymbolKind kind) const {
  switch (kind) {
    case SymbolKind::Instruction:
      return instructions;
    case SymbolKind::Operation:
      return operations;
    default:
      return conditions;
  }
}

NameCensus::NameCensus(const DocumentIndex& index) {
  for (const IndexedBlock& block : index.blocks) {
    for (std::size_t at = 0; at < block.elements.size(); ++at) {
      count({block.kind, block.elements[at].lowerName, false, static_cast<std::uint32_t>(at)}, 1);
    }
  }
  for (const IndexedElement& operation : index.shadowedOperations) {
    // Only the count grows here; the linked place stays that of the definition in the block.
    ++counts_[operation.lowerName].operations;
  }
  for (const std::string& name : index.bodilessOperations) counts_[name].bodiless = true;
  for (const SymbolUse& use : index.uses) {
    if (use.kind == SymbolKind::Operation) ++counts_[use.name].listings;
  }
  for (const auto& [name, counts] : counts_) {
    // A name without a linked place has no element in the block to point at, so it stays out of
    // the list.
    if (counts.unlisted() && counts.linked != NameCounts::kNone) unlisted_.push_back(counts.linked);
  }
  std::sort(unlisted_.begin(), unlisted_.end());
}

const NameCounts& NameCensus::counts(std::string_view name) const {
  auto found = counts_.find(std::string(name));
  return found == counts_.end() ? none_ : found->second;
}

void NameCensus::count(const LineName& name, int by) {
  NameCounts& counts = counts_[name.name];
  // The sum is unsigned, so a step of -1 wraps round to a subtraction: 3 becomes 2. Names taken
  // out must have been counted before.
  const auto step = [by](std::uint32_t& value) { value = static_cast<std::uint32_t>(value + by); };
  if (name.listed) {
    step(counts.listings);
    return;
  }
  switch (name.kind) {
    case SymbolKind::Instruction:
      step(counts.instructions);
      break;
    case SymbolKind::Operation:
      step(counts.operations);
      // The element of a line is the name's linked one (a line of a shadowed one is not
      // re-checked alone).
      if (by > 0) counts.linked = name.element;
      if (counts.operations == 0) counts.linked = NameCounts::kNone;
      break;
    default:
      step(counts.conditions);
      break;
  }
}

CensusChange NameCensus::replaceLine(const std::vector<LineName>& before,
                                     const std::vector<LineName>& after) {
  CensusChange change;
  for (const std::vector<LineName>* names : {&before, &after}) {
    for (const LineName& name : *names) change.names.push_back(name.name);
  }
  // The names are sorted for the binary searches made on them later, and the counts of before and
  // after share their positions.
  std::sort(change.names.begin(), change.names.end());
  change.names.erase(std::unique(change.names.begin(), change.names.end()), change.names.end());
  for (const std::string& name : change.names) change.before.push_back(counts(name));
  // The old names go first: a sole definition kept by the edit drops to 0 and loses its link, then
  // gets it back from the new line.
  for (const LineName& name : before) count(name, -1);
  for (const LineName& name : after) count(name, 1);
  for (const std::string& name : change.names) change.after.push_back(counts(name));
  // All out first, then all in: a renamed micro-operation leaves its place to its new name.
  for (const NameCounts& was : change.before) {
    if (!was.unlisted()) continue;
    auto place = std::lower_bound(unlisted_.begin(), unlisted_.end(), was.linked);
    if (place != unlisted_.end() && *place == was.linked) unlisted_.erase(place);
  }
  for (const NameCounts& now : change.after) {
    if (!now.unlisted()) continue;
    auto place = std::lower_bound(unlisted_.begin(), unlisted_.end(), now.linked);
    if (place == unlisted_.end() || *place != now.linked) unlisted_.insert(place, now.linked);
  }
  return change;
}

}  // namespace vornix
