#include "common/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace vornix {
namespace {

// Hands out the indexes and keeps the first failure.
class TaskQueue {
 public:
  TaskQueue(std::size_t count, const std::function<void(std::size_t)>& work)
      : count_(count), work_(work) {}

  void workUntilEmpty() {
    for (std::size_t index = next_++; index < count_; index = next_++) {
      try {
        work_(index);
      } catch (...) {
        fail(std::current_exception());
      }
    }
  }

  void rethrowFailure() {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void fail(std::exception_ptr failure) {
    std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
    next_ = count_;  // nothing more starts
  }

  const std::size_t count_;
  const std::function<void(std::size_t)>& work_;
  std::atomic<std::size_t> next_{0};
  std::mutex mutex_;
  std::exception_ptr failure_;
};

// The pieces of produceInOrder: which are made, how far the taker is, the first failure.
class PieceQueue {
 public:
  PieceQueue(std::size_t count, std::size_t window,
             const std::function<void(std::size_t, std::size_t)>& make)
      : count_(count), window_(window), make_(make), ready_(window, false) {}

  // A helper's loop: the next piece the window allows, until none is left or a failure stops it.
  void makeUntilDone() {
    while (true) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return stopped_ || next_ >= count_ || next_ < taken_ + window_; });
        if (stopped_ || next_ >= count_) return;
        index = next_++;
        if (next_ == count_) room_.notify_all();  // the helpers still waiting have nothing left
      }
      try {
        make_(index, index % window_);
      } catch (...) {
        stop(std::current_exception());
        return;
      }
      std::lock_guard lock(mutex_);
      ready_[index % window_] = true;
      if (index == taken_) made_.notify_one();  // only the piece the taker waits for wakes it
    }
  }

  // Waits until piece `index` is made; false when a failure stopped the work.
  bool waitFor(std::size_t index) {
    std::unique_lock lock(mutex_);
    made_.wait(lock, [&] { return stopped_ || ready_[index % window_]; });
    return !stopped_;
  }

  void taken(std::size_t index) {
    std::lock_guard lock(mutex_);
    ready_[index % window_] = false;
    taken_ = index + 1;
    room_.notify_one();  // one slot came free: one helper may go on
  }

  void stop(std::exception_ptr failure) {
    std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
    stopped_ = true;
    room_.notify_all();
    made_.notify_all();
  }

  void rethrowFailure() {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  const std::size_t count_;
  const std::size_t window_;
  const std::function<void(std::size_t, std::size_t)>& make_;
  std::mutex mutex_;
  std::condition_variable room_;  // helpers wait here for a free slot
  std::condition_variable made_;  // the taker waits here for its next piece
  std::vector<bool> ready_;       // by slot
  std::size_t next_ = 0;          // the next piece to make
  std::size_t taken_ = 0;         // the pieces taken so far
  bool stopped_ = false;
  std::exception_ptr failure_;
};

}  // namespace

std::vector<IndexRange> splitEvenly(std::size_t count, std::size_t parts, std::size_t grain) {
  std::vector<IndexRange> ranges;
  if (count == 0) return ranges;
  const std::size_t most = std::max<std::size_t>(1, count / std::max<std::size_t>(1, grain));
  const std::size_t cuts = std::clamp<std::size_t>(parts, 1, most);
  ranges.reserve(cuts);
  for (std::size_t part = 0; part < cuts; ++part) {
    ranges.push_back({count * part / cuts, count * (part + 1) / cuts});
  }
  return ranges;
}

void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t index = 0; index < count; ++index) work(index);
    return;
  }
  TaskQueue queue(count, work);
  {
    const auto extra = static_cast<unsigned>(std::min<std::size_t>(threads - 1, count - 1));
    std::vector<std::jthread> helpers;
    helpers.reserve(extra);
    for (unsigned n = 0; n < extra; ++n) helpers.emplace_back([&queue] { queue.workUntilEmpty(); });
    queue.workUntilEmpty();
  }  // the helpers are joined here
  queue.rethrowFailure();
}

}  // namespace vornix

namespace vornix {

void produceInOrder(std::size_t count, unsigned threads, std::size_t window,
                    const std::function<void(std::size_t, std::size_t)>& make,
                    const std::function<void(std::size_t, std::size_t)>& take) {
  window = std::max<std::size_t>(1, window);
  if (threads <= 1 || count <= 1) {
    for (std::size_t index = 0; index < count; ++index) {
      make(index, index % window);
      take(index, index % window);
    }
    return;
  }
  PieceQueue queue(count, window, make);
  {
    const auto helpers = static_cast<unsigned>(std::min<std::size_t>(threads - 1, count));
    std::vector<std::jthread> makers;
    makers.reserve(helpers);
    for (unsigned n = 0; n < helpers; ++n) makers.emplace_back([&queue] { queue.makeUntilDone(); });
    try {
      for (std::size_t index = 0; index < count && queue.waitFor(index); ++index) {
        take(index, index % window);
        queue.taken(index);
      }
    } catch (...) {
      queue.stop(std::current_exception());
    }
  }  // the helpers are joined here
  queue.rethrowFailure();
}

}  // namespace vornix
