/*
 * Default ways to tally and to locate findings, built on a source's per-ordinal calls; the place
 * returned views the file name in `scratch`.
 */
#include "report/finding_source.h"

namespace vornix {

void FindingSource::tally(RuleTally& into) const {
  for (std::size_t ordinal = 0; ordinal < size(); ++ordinal) {
    into.add(ruleAt(ordinal), afterSyntaxErrorAt(ordinal), baselineAt(ordinal));
  }
}

FindingPlace FindingSource::placeAt(std::size_t ordinal, Finding& scratch) const {
  make(ordinal, scratch);
  return {scratch.file, scratch.range.line, scratch.range.column};
}

}  // namespace vornix
