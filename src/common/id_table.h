#pragma once

#include <cstddef>
#include <cstdint>

#include "common/chunked_vector.h"

namespace vornix {

// The position of a record in its table, for id types declared as
// `enum class SomeId : std::uint32_t {}`.
template <typename IdT>
constexpr std::size_t indexOf(IdT id) {
  return static_cast<std::size_t>(id);
}

template <typename IdT>
constexpr IdT idAt(std::size_t index) {
  return static_cast<IdT>(static_cast<std::uint32_t>(index));
}

template <typename IdT>
constexpr IdT nextId(IdT id, std::size_t steps = 1) {
  return idAt<IdT>(indexOf(id) + steps);
}

// A table of records addressed by their own id type, kept in chunks.
template <typename IdT, typename RecordT>
class IdTable {
 public:
  IdT append(const RecordT& record) {
    const IdT id = idAt<IdT>(records_.size());
    records_.push_back(record);
    return id;
  }
  RecordT& operator[](IdT id) { return records_[indexOf(id)]; }
  const RecordT& operator[](IdT id) const { return records_[indexOf(id)]; }

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  // The id the next record will get.
  IdT nextFree() const { return idAt<IdT>(records_.size()); }
  // Drops every record from `first` on.
  void truncate(IdT first) { records_.truncate(indexOf(first)); }

 private:
  ChunkedVector<RecordT> records_;
};

}  // namespace vornix
