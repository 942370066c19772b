#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "report/finding.h"

namespace vornix {

// The findings a project has accepted, recorded so that only new ones count.
//
// A finding is known by its fingerprint: its rule, its element, its message, the text of its line
// with its blanks collapsed (one space between two words, none elsewhere, none at the ends), and
// how many findings with the same four came before it in the run. The line number is not part of
// it, so lines added or removed elsewhere, or blanks changed (as the formatter changes them),
// leave a finding unchanged.
//
// The baseline file is text: a comment line, then one fingerprint per line, sorted by bytes, its
// fields separated by tabs (rule, element, occurrence, line text, message; a tab, a line feed or
// a backslash inside a field written as \t, \n or \\), so that it reads well in a diff.
// A baseline of several programs puts the program's file (as the command line named it) in
// front of each fingerprint as one more field; an entry without it holds for every program.
class Baseline {
 public:
  // Reads a baseline file; std::nullopt, with `error` saying which line is wrong, when it is not
  // one.
  static std::optional<Baseline> parse(std::string_view text, std::string& error);

  bool contains(const std::string& fingerprint) const { return known_.count(fingerprint) != 0; }
  // True when the baseline holds `fingerprint` for the program file `program`, or for any.
  bool contains(std::string_view program, const std::string& fingerprint) const;
  std::size_t size() const { return known_.size(); }

 private:
  std::unordered_set<std::string> known_;
};

// Gives each finding of a run its fingerprint, in the order the findings come.
class FingerprintCounter {
 public:
  // `lineText` is the finding's line as written in the program, without its line end.
  std::string next(const Finding& finding, std::string_view lineText);

 private:
  std::unordered_map<std::string, std::uint32_t> seen_;
};

// A short, stable digest of a fingerprint, for SARIF's partialFingerprints.
std::string fingerprintDigest(std::string_view fingerprint);

// The entry of a baseline of several programs: `fingerprint` of the program file `program`.
std::string programEntry(std::string_view program, std::string_view fingerprint);

// Writes a baseline file of `fingerprints` (of one program, or the programEntry of each finding
// of several), sorted.
enum class BaselineForm { OneProgram, ManyPrograms };
void writeBaseline(std::ostream& out, std::vector<std::string> fingerprints,
                   BaselineForm form = BaselineForm::OneProgram);

}  // namespace vornix
