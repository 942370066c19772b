#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace vornix {

// A run of consecutive positions [begin, end) of some sequence.
struct IndexRange {
  std::size_t begin = 0;
  std::size_t end = 0;

  std::size_t size() const { return end - begin; }
};

// Cuts `count` positions into consecutive ranges of about equal size, at most `parts` of them
// and none shorter than `grain` (but the only one, when `count` is below it); no range at all
// for nothing.
std::vector<IndexRange> splitEvenly(std::size_t count, std::size_t parts, std::size_t grain);

// Runs work(i) for every i below `count` on at most `threads` threads, the calling one among
// them, each index once; returns when all are done. With one thread (or one task) everything
// runs on the calling thread in index order. The first exception a task throws is thrown
// again once every started task has finished; tasks not yet started are then skipped.
void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

// Makes the pieces 0 to count - 1 with make(i, slot) on `threads - 1` helper threads, at most
// `window` pieces ahead of the calling thread, which hands each to take(i, slot) in order; piece
// i lives in slot i % window (storage the caller keeps) from its make to its take. With one
// thread, make and take alternate on the calling thread. The first exception either throws
// stops the rest and is thrown again once the helpers are done.
void produceInOrder(std::size_t count, unsigned threads, std::size_t window,
                    const std::function<void(std::size_t, std::size_t)>& make,
                    const std::function<void(std::size_t, std::size_t)>& take);

}  // namespace vornix
