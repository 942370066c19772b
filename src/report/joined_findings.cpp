/*
 * Sends each ordinal to one of two sources, split at the first one's size: with 3 findings in the
 * first, ordinal 2 stays there and ordinal 3 becomes 0 in the second.
 */
#include "report/joined_findings.h"

namespace vornix {

Rule JoinedFindings::ruleAt(std::size_t ordinal) const {
  const std::size_t split = first_.size();
  return ordinal < split ? first_.ruleAt(ordinal) : second_.ruleAt(ordinal - split);
}

bool JoinedFindings::afterSyntaxErrorAt(std::size_t ordinal) const {
  const std::size_t split = first_.size();
  return ordinal < split ? first_.afterSyntaxErrorAt(ordinal)
                         : second_.afterSyntaxErrorAt(ordinal - split);
}

BaselineState JoinedFindings::baselineAt(std::size_t ordinal) const {
  const std::size_t split = first_.size();
  return ordinal < split ? first_.baselineAt(ordinal) : second_.baselineAt(ordinal - split);
}

void JoinedFindings::make(std::size_t ordinal, Finding& into) const {
  const std::size_t split = first_.size();
  if (ordinal < split) return first_.make(ordinal, into);
  second_.make(ordinal - split, into);
}

FindingPlace JoinedFindings::placeAt(std::size_t ordinal, Finding& scratch) const {
  const std::size_t split = first_.size();
  // Forwarded because the inherited version would make the whole finding even for a source that
  // can tell its place without.
  if (ordinal < split) return first_.placeAt(ordinal, scratch);
  return second_.placeAt(ordinal - split, scratch);
}

// Each source tallies itself, so one that knows its counts still avoids a pass.
void JoinedFindings::tally(RuleTally& into) const {
  first_.tally(into);
  second_.tally(into);
}

}  // namespace vornix
