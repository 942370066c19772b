#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/bit_range_checks.h"
#include "analysis/definition_checks.h"
#include "common/symbol_map.h"
#include "report/finding.h"
#include "report/finding_source.h"

namespace vornix {

class SourceText;
class ReportBuilder;
class WorkerThreads;

// The findings of a checked store, with their locations in `file`, made from its records on
// demand: the syntax errors in console order, then the log's sections in the log's order (one
// finding per use of an unrecognized name or operator), then those of the definition and bit
// range checks, which only the findings outputs have. Unrecognized names, unknown operators
// and undefined micro-operations carry the nearest close name as their suggestion. The store
// must outlive the collector.
class FindingCollector final : public FindingSource {
 public:
  // The definition and bit range checks, and later the search for the nearest names, run on up
  // to `threads` threads; the checks on the helpers of `workers` when given.
  FindingCollector(const ReportBuilder& store, std::string_view file, unsigned threads = 1,
                   WorkerThreads* workers = nullptr);

  std::size_t size() const override { return ends_.back(); }
  Rule ruleAt(std::size_t ordinal) const override;
  bool afterSyntaxErrorAt(std::size_t) const override { return false; }
  void make(std::size_t ordinal, Finding& into) const override;
  // From the tables' sizes: only the width findings are told apart one by one.
  void tally(RuleTally& into) const override;
  // Finds the nearest names now rather than when the first finding that carries one is made
  // (on the thread that makes it, the others waiting): for a run that will make its findings.
  void findSuggestionsNow() const { suggestions(); }
  // From the record alone.
  FindingPlace placeAt(std::size_t ordinal, Finding& scratch) const override;

 private:
  // The record tables, in the order their findings come.
  enum Table {
    kSyntax,
    kNames,
    kRanges,
    kPorts,
    kRaces,
    kOperators,
    kUndefined,
    kDuplicates,
    kBits,
    kUnused,
    kTables
  };

  // The table of finding `ordinal` and the record's index in it.
  std::pair<Table, std::size_t> locate(std::size_t ordinal) const;
  // The nearest names, found once for each name that needs one, when a finding that carries
  // one is first made (a run that only counts its findings never looks for them).
  struct Suggestions {
    std::once_flag found;
    SymbolMap elements;    // unrecognized name -> its entry of texts
    SymbolMap operations;  // undefined listed name -> its entry of texts
    std::vector<std::string> texts;
  };
  const Suggestions& suggestions() const;
  void findSuggestions(Suggestions& into) const;
  std::string suggestionFor(const SymbolMap& map, Symbol name) const;

  const ReportBuilder& store_;
  std::string_view file_;
  unsigned threads_;
  DefinitionFindings definitions_;
  std::vector<BitOutsideWidthRecord> bits_;
  std::unique_ptr<Suggestions> suggestions_ = std::make_unique<Suggestions>();
  std::array<std::size_t, kTables> ends_{};  // one past the last ordinal of each table
};

// Every finding of a checked store, made at once.
std::vector<Finding> collectFindings(const ReportBuilder& store, std::string_view file);

// The range of `length` bytes at `offset`, kept on the line where it starts.
SourceRange rangeAt(const SourceText& lines, std::uint32_t offset, std::uint32_t length);

}  // namespace vornix
