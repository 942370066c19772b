#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "report/finding.h"
#include "report/finding_renderer.h"

namespace vornix {

class SourceText;

// How findings text looks: colour escapes, and the source line with a caret line under it.
struct TextStyle {
  bool color = false;
  bool carets = false;
};

// The checked text of each file findings may point into, by the file's name as the findings
// give it.
using SourceTexts = std::map<std::string, const SourceText*, std::less<>>;

class FindingSource;

// One line per finding, ordered by file, line and column:
//   FILE:LINE:COLUMN: SEVERITY: ELEMENT: MESSAGE [RULE]
// ("ELEMENT: " is left out when the finding has none), each related location after it as
//   FILE:LINE:COLUMN: note: MESSAGE
// With carets, every such line is followed by its source line (from `sources`) and a caret line
// that marks the token.
// The renderer keeps an 8-byte key per finding, sorts the keys once it has every finding and
// makes each finding again from `source` to write it then (findingsTaken), not waiting for the
// run's end; the text goes to `out` in large pieces.
class CompilerStyleRenderer final : public FindingRenderer {
 public:
  // With `helpers`, the findings are made again and written on that many helper threads, in
  // batches, and written out in order; `source` must then be safe to make findings from several
  // threads at once.
  CompilerStyleRenderer(std::ostream& out, const FindingSource& source, const SourceTexts& sources,
                        TextStyle style, unsigned helpers = 0);
  void begin(const RunMetadata&) override {}
  void add(FindingEntry& entry) override;
  void findingsTaken() override;
  void end(const RunMetadata&) override {}

 private:
  struct Batch;
  static constexpr std::size_t kBatch = 256;
  // Keys a file grows by doubling before it is given room for every finding left.
  static constexpr std::size_t kManyKeys = 4096;

  void writeInBatches(const std::vector<std::uint32_t>& byName);

  // A finding's line in its file and its ordinal, whose top bit is set when the levels made the
  // finding a warning (making it again gives the rule's own severity). The column is not kept:
  // only findings that share a line need it to be ordered, and it is told again for them.
  struct Key {
    std::uint32_t line;
    std::uint32_t marked;
    static constexpr std::uint32_t kWarning = std::uint32_t{1} << 31;
    std::uint32_t ordinal() const { return marked & ~kWarning; }
    Severity severity() const {
      return (marked & kWarning) != 0 ? Severity::Warning : Severity::Error;
    }
  };

  // By line, column and ordinal, in place.
  void sortKeys(std::vector<Key>& keys);

  std::ostream& out_;
  const FindingSource& source_;
  const SourceTexts& sources_;
  TextStyle style_;
  std::vector<std::string> files_;  // in the order first seen
  std::uint32_t lastFile_ = 0;
  std::vector<std::vector<Key>> keys_;  // by file, as files_
  Finding scratch_;                     // for a source that makes a finding to tell its place
  bool reserved_ = false;               // whether one file's keys have room for the rest
  unsigned helpers_;
};

// The same for findings already made.
void writeCompilerStyle(std::ostream& out, const std::vector<Finding>& findings,
                        const SourceTexts& sources, TextStyle style);

}  // namespace vornix
