#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lsp/workspace/document_index.h"

namespace vornix {

// How one name stands in a program.
struct NameCounts {
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::uint32_t instructions = 0;  // definitions of each block (shadowed operations too)
  std::uint32_t operations = 0;
  std::uint32_t conditions = 0;
  std::uint32_t listings = 0;    // in micro-instructions' lists
  bool bodiless = false;         // a micro-operation without a body has it
  std::uint32_t linked = kNone;  // the micro-operation of the name, as its place in its block

  bool undefined() const { return listings > 0 && operations == 0 && !bodiless; }
  bool unlisted() const { return operations > 0 && listings == 0; }
  std::uint32_t definitions(SymbolKind kind) const;
};

// One name of a line: an element's (with its place in its block) or a listed one.
struct LineName {
  SymbolKind kind = SymbolKind::Operation;  // Operation for a listed name too
  std::string name;                         // lower case
  bool listed = false;
  std::uint32_t element = 0;  // an element's place in its block
};

// What taking one line's names out of a census and another's in changed, name by name.
struct CensusChange {
  std::vector<std::string> names;  // every name of either line, sorted, once each
  std::vector<NameCounts> before;  // of each name
  std::vector<NameCounts> after;
};

// The names of a program's elements, each with how often each block defines it and the
// micro-instructions list it, and the micro-operations no micro-instruction lists: made once
// from an index, then kept up to date line by line, so that an edit finds what it changed
// without counting the program's names again.
class NameCensus {
 public:
  explicit NameCensus(const DocumentIndex& index);

  // Zero counts for a name the program does not have.
  const NameCounts& counts(std::string_view name) const;
  // The places in the block of the micro-operations no micro-instruction lists, ascending.
  const std::vector<std::uint32_t>& unlisted() const { return unlisted_; }

  CensusChange replaceLine(const std::vector<LineName>& before, const std::vector<LineName>& after);

 private:
  void count(const LineName& name, int by);

  std::unordered_map<std::string, NameCounts> counts_;
  std::vector<std::uint32_t> unlisted_;
  NameCounts none_;
};

}  // namespace vornix
