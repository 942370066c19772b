#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "common/chunked_vector.h"

namespace vornix {

// Ids are declared as `enum class SomeId : std::uint32_t {}`; an id is the position of its
// record in its table. The highest value of every id type is none(): no record at all, never
// handed out by a table.
template <typename IdT>
constexpr IdT none() {
  return static_cast<IdT>(UINT32_MAX);
}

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

// Walks consecutive ids.
template <typename IdT>
class IdIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = IdT;
  using difference_type = std::ptrdiff_t;
  using pointer = const IdT*;
  using reference = IdT;

  IdIterator() = default;
  constexpr explicit IdIterator(IdT id) : id_(id) {}
  constexpr IdT operator*() const { return id_; }
  constexpr IdIterator& operator++() {
    id_ = nextId(id_);
    return *this;
  }
  constexpr IdIterator operator++(int) {
    IdIterator before = *this;
    ++*this;
    return before;
  }
  friend constexpr bool operator==(IdIterator, IdIterator) = default;

 private:
  IdT id_{};
};

// A run of `count` consecutive ids from `first`: the operations a micro-instruction lists, the
// members of a race, the operands of an expression. A plain value.
template <typename IdT>
struct IdSpan {
  IdT first{};
  std::uint32_t count = 0;

  constexpr std::size_t size() const { return count; }
  constexpr bool empty() const { return count == 0; }
  // The id at `position`, which must lie inside the run.
  constexpr IdT operator[](std::size_t position) const {
    assert(position < count);
    return nextId(first, position);
  }
  constexpr IdIterator<IdT> begin() const { return IdIterator<IdT>(first); }
  constexpr IdIterator<IdT> end() const { return IdIterator<IdT>(nextId(first, count)); }
};

// The ids from `first` up to the table's next free id.
template <typename IdT>
constexpr IdSpan<IdT> spanFrom(IdT first, IdT end) {
  return {first, static_cast<std::uint32_t>(indexOf(end) - indexOf(first))};
}

// A table of records addressed by their own id type, kept in chunks. Indexing checks the id in
// Debug and sanitizer builds.
template <typename IdT, typename RecordT>
class IdTable {
 public:
  // One record with its id, as enumerate() gives them.
  struct Entry {
    IdT id;
    const RecordT& record;
  };

  class EntryIterator {
   public:
    EntryIterator(const IdTable& table, IdT id) : table_(&table), id_(id) {}
    Entry operator*() const { return {id_, (*table_)[id_]}; }
    EntryIterator& operator++() {
      id_ = nextId(id_);
      return *this;
    }
    friend bool operator==(const EntryIterator& a, const EntryIterator& b) {
      return a.id_ == b.id_;
    }

   private:
    const IdTable* table_;
    IdT id_;
  };

  struct Entries {
    const IdTable& table;
    EntryIterator begin() const { return EntryIterator(table, IdT{}); }
    EntryIterator end() const { return EntryIterator(table, table.nextFree()); }
  };

  IdT append(const RecordT& record) {
    const IdT id = idAt<IdT>(records_.size());
    assert(id != none<IdT>());
    records_.push_back(record);
    return id;
  }
  // Appends every record of `later` (which is left empty) in its order; the first gets the id
  // returned.
  IdT append(IdTable&& later) {
    const IdT first = nextFree();
    assert(indexOf(first) + later.size() < indexOf(none<IdT>()));
    records_.append(std::move(later.records_));
    return first;
  }
  RecordT& operator[](IdT id) { return records_[indexOf(id)]; }
  const RecordT& operator[](IdT id) const { return records_[indexOf(id)]; }

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  // The id the next record will get.
  IdT nextFree() const { return idAt<IdT>(records_.size()); }
  // Every id of the table, first to last.
  IdSpan<IdT> ids() const { return spanFrom(IdT{}, nextFree()); }
  // Every record with its id, first to last: for (auto [id, record] : table.enumerate()).
  Entries enumerate() const { return {*this}; }
  // Drops every record from `first` on.
  void truncate(IdT first) { records_.truncate(indexOf(first)); }

 private:
  ChunkedVector<RecordT> records_;
};

}  // namespace vornix
