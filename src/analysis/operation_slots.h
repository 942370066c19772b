#pragma once

#include <cassert>
#include <optional>
#include <vector>

#include "analysis/micro_element_records.h"
#include "common/symbol_map.h"
#include "common/symbol_table.h"

namespace vornix {

class ProgramRecords;

// One slot per micro-operation name, holding the operation that micro-instructions listing the
// name link to: of several operations with one name, the last in the text. The y<n> names are
// slotted by number, any other name by symbol. The slots are also ordered by the bytes of
// their names (y10 before y2), the order in which the operations are checked: the numbered
// ones by a walk of the decimal trie over their slots, which needs neither a sort nor memory
// of its own, merged with the few others sorted by text.
class OperationSlots {
 public:
  void build(const ProgramRecords& records, const SymbolTable& symbols);

  // Both only after build (the link stage).
  std::optional<OperationId> find(Symbol name) const;
  // Starts loading the slot find(name) reads, for a find a little later.
  void prefetch(Symbol name) const {
    if (isNumbered(name)) __builtin_prefetch(byNumber_.data() + name.number());
  }
  // The operation of every slot, by name.
  const std::vector<OperationId>& inNameOrder() const {
    assert(built_ && !orderReleased_);
    return order_;
  }
  // Gives the order's memory back once nothing walks it any more; find() works on.
  void releaseNameOrder() {
    order_ = {};
    orderReleased_ = true;
  }

 private:
  std::optional<OperationId> slotted(Symbol name) const;
  bool isNumbered(Symbol name) const {
    return name.isNumbered() && name.letter() == 'y' && name.number() < byNumber_.size();
  }

  bool built_ = false;
  bool orderReleased_ = false;
  std::vector<OperationId> byNumber_;  // none() for a free slot
  SymbolMap bySymbol_;
  std::vector<OperationId> order_;
};

}  // namespace vornix
