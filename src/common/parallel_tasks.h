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

}  // namespace vornix
