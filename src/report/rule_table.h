#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vornix {

// The named rules a finding can come from. Everything else about a rule is its row of the rule
// table (rule_table.cpp), which lists the rules in this order; a compile-time check keeps the two
// in step.
enum class Rule : std::uint8_t {
  Syntax,
  UnrecognizedName,
  Width,
  WidthConstant,
  PortDirection,
  Race,
  UnknownOperator,
  UndefinedOperation,
  DuplicateDefinition,
  BitOutsideWidth,
  UnusedOperation,
  // The specification lint's rules: their findings stand in the specification file.
  SpecUnknownElement,
  SpecUnknownAttribute,
  SpecBadValue,
  SpecDuplicate,
  SpecError,  // the last one: kRuleCount counts up to it
};

inline constexpr std::size_t kRuleCount = static_cast<std::size_t>(Rule::SpecError) + 1;

enum class Severity : std::uint8_t { Error, Warning };

// The file a rule's findings stand in, and so the file its example is.
enum class RuleSubject : std::uint8_t { Program, Specification };

// What there is to know about one rule: what every output, the help and the documents say of it.
struct RuleRow {
  Rule rule;
  std::string_view id;       // "width-constant": the code in every output and in -Wno-RULE
  Severity severity;         // the severity of its findings
  std::string_view name;     // a readable name in capitalised words ("RaceCondition")
  std::string_view summary;  // one sentence
  std::string_view description;
  std::string_view help;  // how to resolve a finding of this rule
  // A whole micro-program that, checked against examples/cpu/cpu.spec with the bundled general
  // folder, gives `exampleFinding` (in compiler-style text, without colour) as its first finding
  // of this rule; for a rule of the specification, a whole specification file that, loaded as
  // cpu.spec, gives it.
  std::string_view example;
  std::string_view exampleFinding;
  RuleSubject subject = RuleSubject::Program;
  // Whether its findings are reported unless asked for (-WRULE turns the others on).
  bool onByDefault = true;
};

// Every row, in the order of the enumerators (the order tools list the rules in).
std::span<const RuleRow> ruleTable();
const RuleRow& ruleRow(Rule rule);

// The rule whose id is `id` ("width-constant"); std::nullopt for any other text.
std::optional<Rule> ruleFromId(std::string_view id);

inline std::string_view ruleId(Rule rule) {
  return ruleRow(rule).id;
}
inline Severity defaultSeverity(Rule rule) {
  return ruleRow(rule).severity;
}
inline bool onByDefault(Rule rule) {
  return ruleRow(rule).onByDefault;
}
std::string_view severityName(Severity severity);  // "error", "warning"

}  // namespace vornix
