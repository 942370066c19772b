#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/rule_table.h"

namespace vornix {

// A span of one file. Lines and columns count from 1; columns count bytes (a tab is one
// column; the carriage return of a CR LF line end is not counted). The end is exclusive: the
// column just past the last byte of the token.
struct SourceRange {
  std::uint32_t line = 1;
  std::uint32_t column = 1;
  std::uint32_t endLine = 1;
  std::uint32_t endColumn = 1;
};

struct RelatedLocation {
  std::string file;
  SourceRange range;
  std::string message;
};

// Whether a baseline of known findings holds a finding: no baseline was given, it does not
// (the finding is new), or it does (the finding is unchanged and does not count).
enum class BaselineState : std::uint8_t { None, New, Unchanged };

// One finding, as every renderer other than the log sees it.
struct Finding {
  Rule rule = Rule::Syntax;
  Severity severity = Severity::Error;
  std::string element;  // the micro-element it belongs to ("y9"); empty for syntax findings
  std::string message;  // "different access width of 'tmp' (8) and 'acc' (16)"
  std::string file;     // the micro-program's path as given on the command line
  SourceRange range;
  std::vector<RelatedLocation> related;
  // Syntax findings: what the parser expected, in the user's terms (the message stays the
  // console's text); empty for the other rules.
  std::string explanation;
  // A declared element, operator or micro-operation whose name is close to the one the finding
  // is about ("acc" for "acc2"): what the user probably meant. Empty when none is close.
  std::string suggestion;
  // Found only by the recovering parse, which reads on past a syntax error that stopped the
  // exact parse: the log does not have it.
  bool afterSyntaxError = false;
  // Set when the run records or reads a baseline (see report/baseline_marks.h).
  BaselineState baseline = BaselineState::None;
  std::string fingerprint;
};

}  // namespace vornix
