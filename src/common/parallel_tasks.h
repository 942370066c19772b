#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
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

// Helper threads kept for the parallel stages of one check, so that stage after stage hands its
// work to the same threads instead of starting and joining threads of its own. A thread starts
// when a stage first asks for it, at most `helpers` of them; they wait between the stages and
// stop with the object. One stage at a time uses them: a stage that finds them taken while
// another runs starts threads of its own, as without a pool.
class WorkerThreads {
 public:
  explicit WorkerThreads(unsigned helpers);
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  unsigned helpers() const { return helpers_; }

  // Runs job() on `count` helper threads (no more than helpers()) and own() on the calling
  // thread at once, and returns when all of them have finished. The first exception of own(),
  // else of a job, is thrown again then. Where the system starts fewer threads (no room for a
  // stack under a limit of address space, say), the work goes on with those; with none at all,
  // alone() runs on the calling thread instead of own().
  void run(unsigned count, const std::function<void()>& job, const std::function<void()>& own,
           const std::function<void()>& alone);

 private:
  struct Shared;

  const unsigned helpers_;
  std::unique_ptr<Shared> shared_;
  std::mutex busy_;                    // held by the stage using the threads
  std::vector<std::jthread> threads_;  // last: they stop before the rest goes
};

// Runs work(i) for every i below `count` on at most `threads` threads, the calling one among
// them, each index once; returns when all are done. With one thread (or one task) everything
// runs on the calling thread in index order. The first exception a task throws is thrown
// again once every started task has finished; tasks not yet started are then skipped. The
// helpers come from `workers` when given, else they are started for the call.
void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
              WorkerThreads* workers = nullptr);

// Makes the pieces 0 to count - 1 with make(i, slot) on `threads - 1` helper threads, at most
// `window` pieces ahead of the calling thread, which hands each to take(i, slot) in order and,
// while its next piece is not made yet, makes one of those still to make itself; piece i lives
// in slot i % window (storage the caller keeps) from its make to its take. With one thread,
// make and take alternate on the calling thread. The first exception either throws stops the
// rest and is thrown again once the helpers are done. The helpers come from `workers` when
// given, else they are started for the call.
void produceInOrder(std::size_t count, unsigned threads, std::size_t window,
                    const std::function<void(std::size_t, std::size_t)>& make,
                    const std::function<void(std::size_t, std::size_t)>& take,
                    WorkerThreads* workers = nullptr);

}  // namespace vornix
