#pragma once

#include <cstddef>
#include <functional>

namespace vornix {

// The threads a run may use when -j does not say: the processors this process may run on.
unsigned defaultThreadCount();

// Runs work(i) for every i below `count` on at most `threads` threads, the calling thread among
// them, and gives each i to done(i) on the calling thread in order, as soon as work(i) and every
// work before it have finished: what done prints comes out in the order of the indices, however
// the work interleaves. work must be safe to run on several threads at once; done never runs
// beside another done. An exception from work(i) is thrown again from the call when i's turn
// to be done comes; the work still running is finished first, what was not started is dropped.
void runInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& done);

}  // namespace vornix
