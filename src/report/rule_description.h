#pragma once

#include <optional>
#include <string_view>

#include "report/finding.h"

namespace vornix {

// What a rule checks, as tools that list rules show it.
struct RuleDescription {
  std::string_view name;              // a readable name in capitalised words ("RaceCondition")
  std::string_view shortDescription;  // one sentence
  std::string_view fullDescription;
  std::string_view help;  // how to resolve a finding of this rule
};

const RuleDescription& describeRule(Rule rule);

// The rule whose id is `id` ("width-constant"); std::nullopt for any other text.
std::optional<Rule> ruleFromId(std::string_view id);

}  // namespace vornix
