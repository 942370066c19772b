#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/id_table.h"
#include "common/symbol_map.h"
#include "common/symbol_table.h"
#include "specification/element_declaration.h"

namespace vornix {

class DeclarationTable;

// A declaration one program's operands can refer to.
enum class DeclarationId : std::uint32_t {};

struct DeclarationRecord {
  Symbol name;  // the declared name, or the constant's text
  std::int32_t width;
  ElementKind kind;
};

// The declarations of one check: the specification's, numbered in the order they were created
// (the order races are reported in), followed by the program's constants, each entered on its
// first use. Names are looked up by symbol without touching the specification's table.
class ProgramDeclarations {
 public:
  // Enters every declaration of `table`; their names are entered into `symbols`.
  void bind(const DeclarationTable& table, SymbolTable& symbols);

  // The declaration of an operand named `name`; none() when there is none.
  DeclarationId find(Symbol name) const;
  // The record of the constant of `kind` written as `text` (as the scanner delivers a
  // constant's value: never an x<n> or y<n> name), entered on first use.
  DeclarationId constant(Symbol text, ElementKind kind, const SymbolTable& symbols);

  const DeclarationRecord& operator[](DeclarationId id) const { return records_[id]; }
  bool isConstant(DeclarationId id) const {
    return id != none<DeclarationId>() && isConstantKind(records_[id].kind);
  }
  std::size_t size() const { return records_.size(); }

  // The texts the checks single out: the constant 0 fits every target, x := x + 1 is an
  // increment. Entered by bind.
  Symbol zeroText() const { return zero_; }
  Symbol oneText() const { return one_; }

 private:
  // Constant records by symbol entry, one per constant kind (decimal, hex, binary).
  using ConstantIds = std::array<DeclarationId, 3>;

  IdTable<DeclarationId, DeclarationRecord> records_;
  std::vector<DeclarationId> byEntry_;  // the declaration named by each symbol entry
  SymbolMap numbered_;                  // declarations named like x<n> or y<n>
  std::vector<ConstantIds> constants_;
  Symbol zero_ = Symbol::none();
  Symbol one_ = Symbol::none();
};

}  // namespace vornix
