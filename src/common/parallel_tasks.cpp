#include "common/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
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

// The pieces of produceInOrder: which are made, how far the taker is, the first failure. The
// helpers that find the window full sleep until half of it is free again, so that a taker that
// keeps pace wakes them once every few pieces rather than once a piece; the taker, when its
// next piece is not made yet, makes one of those still to make instead of sleeping, and is
// woken only for the piece it waits for.
class PieceQueue {
 public:
  PieceQueue(std::size_t count, std::size_t window,
             const std::function<void(std::size_t, std::size_t)>& make)
      : count_(count), window_(window), make_(make), ready_(window, false) {}

  // A helper's loop: the next piece the window allows, until none is left or a failure stops it.
  void makeUntilDone() {
    std::unique_lock lock(mutex_);
    while (true) {
      if (!stopped_ && next_ < count_ && !roomForNext()) {
        ++sleepers_;
        room_.wait(lock, [&] { return stopped_ || next_ >= count_ || roomForNext(); });
        --sleepers_;
      }
      if (stopped_ || next_ >= count_) return;
      if (!makeNext(lock)) return;
    }
  }

  // Waits until piece `index` is made, making others meanwhile; false when a failure stopped
  // the work.
  bool waitFor(std::size_t index) {
    std::unique_lock lock(mutex_);
    while (!stopped_ && !ready_[index % window_]) {
      if (next_ < count_ && roomForNext()) {
        if (!makeNext(lock)) return false;
        continue;
      }
      takerWaits_ = true;
      made_.wait(lock, [&] { return stopped_ || ready_[index % window_]; });
      takerWaits_ = false;
    }
    return !stopped_;
  }

  void taken(std::size_t index) {
    std::lock_guard lock(mutex_);
    ready_[index % window_] = false;
    taken_ = index + 1;
    // The sleeping helpers go on once half of the window is free (or the last slot, for a
    // window of one).
    if (sleepers_ > 0 && freeSlots() >= (window_ + 1) / 2) room_.notify_all();
  }

  void stop(std::exception_ptr failure) {
    std::lock_guard lock(mutex_);
    stopLocked(std::move(failure));
  }

  void rethrowFailure() {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  bool roomForNext() const { return next_ < taken_ + window_; }
  std::size_t freeSlots() const { return taken_ + window_ - next_; }

  // Claims the next piece and makes it with the lock released; false when its make failed.
  bool makeNext(std::unique_lock<std::mutex>& lock) {
    const std::size_t index = next_++;
    if (next_ == count_ && sleepers_ > 0) room_.notify_all();  // nothing left for them
    lock.unlock();
    std::exception_ptr failure;
    try {
      make_(index, index % window_);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure) {
      stopLocked(std::move(failure));
      return false;
    }
    ready_[index % window_] = true;
    if (takerWaits_ && index == taken_) made_.notify_one();  // only the piece it waits for
    return true;
  }

  void stopLocked(std::exception_ptr failure) {
    if (!failure_) failure_ = std::move(failure);
    stopped_ = true;
    room_.notify_all();
    made_.notify_all();
  }

  const std::size_t count_;
  const std::size_t window_;
  const std::function<void(std::size_t, std::size_t)>& make_;
  std::mutex mutex_;
  std::condition_variable room_;  // helpers wait here for free slots
  std::condition_variable made_;  // the taker waits here for its next piece
  std::vector<bool> ready_;       // by slot
  std::size_t next_ = 0;          // the next piece to make
  std::size_t taken_ = 0;         // the pieces taken so far
  std::size_t sleepers_ = 0;      // helpers waiting for room
  bool takerWaits_ = false;
  bool stopped_ = false;
  std::exception_ptr failure_;
};

// Runs job() on `count` threads started for it beside own() on the calling thread; the first
// exception of own() is thrown again once the threads are joined. Where the system starts
// fewer threads (no room for a stack under a limit of address space, say), the work goes on
// with those; with none at all, alone() runs instead of own().
void runOnFreshThreads(unsigned count, const std::function<void()>& job,
                       const std::function<void()>& own, const std::function<void()>& alone) {
  std::exception_ptr thrown;
  {
    std::vector<std::jthread> threads;
    threads.reserve(count);
    try {
      while (threads.size() < count) threads.emplace_back(job);
    } catch (const std::system_error&) {
      // as many as there are
    }
    try {
      threads.empty() ? alone() : own();
    } catch (...) {
      thrown = std::current_exception();
    }
  }  // the threads are joined here
  if (thrown) std::rethrow_exception(thrown);
}

// The same on the pool's threads when there is one.
void runBeside(unsigned count, WorkerThreads* workers, const std::function<void()>& job,
               const std::function<void()>& own, const std::function<void()>& alone) {
  if (workers == nullptr) {
    runOnFreshThreads(count, job, own, alone);
  } else {
    workers->run(count, job, own, alone);
  }
}

// Every piece made and taken on the calling thread, one after the other.
void makeAndTakeInTurn(std::size_t count, std::size_t window,
                       const std::function<void(std::size_t, std::size_t)>& make,
                       const std::function<void(std::size_t, std::size_t)>& take) {
  for (std::size_t index = 0; index < count; ++index) {
    make(index, index % window);
    take(index, index % window);
  }
}

}  // namespace

// What the pool's threads and the stage handing them a job share.
struct WorkerThreads::Shared {
  std::mutex mutex;
  std::condition_variable wake;  // the threads wait here for a job
  std::condition_variable done;  // the stage waits here for the last of them
  const std::function<void()>* job = nullptr;
  unsigned unclaimed = 0;  // threads the current job still wants
  unsigned running = 0;    // threads in the current job, claimed or not
  bool stopping = false;
  std::exception_ptr failure;

  void serve() {
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [&] { return stopping || unclaimed > 0; });
      if (unclaimed == 0) return;
      --unclaimed;
      const std::function<void()>& work = *job;
      lock.unlock();
      std::exception_ptr thrown;
      try {
        work();
      } catch (...) {
        thrown = std::current_exception();
      }
      lock.lock();
      if (thrown && !failure) failure = std::move(thrown);
      if (--running == 0) done.notify_one();
    }
  }
};

WorkerThreads::WorkerThreads(unsigned helpers)
    : helpers_(helpers), shared_(std::make_unique<Shared>()) {}

WorkerThreads::~WorkerThreads() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
  }
  shared_->wake.notify_all();
  threads_.clear();  // joins
}

void WorkerThreads::run(unsigned count, const std::function<void()>& job,
                        const std::function<void()>& own, const std::function<void()>& alone) {
  count = std::min(count, helpers_);
  std::unique_lock busy(busy_, std::try_to_lock);
  if (!busy.owns_lock()) {
    runOnFreshThreads(count, job, own, alone);
    return;
  }
  try {
    while (threads_.size() < count) threads_.emplace_back([this] { shared_->serve(); });
  } catch (const std::system_error&) {
    count = static_cast<unsigned>(threads_.size());  // as many as the system starts
  }
  if (count == 0) {
    alone();
    return;
  }
  {
    std::lock_guard lock(shared_->mutex);
    shared_->job = &job;
    shared_->unclaimed = count;
    shared_->running = count;
    shared_->failure = nullptr;
  }
  shared_->wake.notify_all();
  std::exception_ptr thrown;
  try {
    own();
  } catch (...) {
    thrown = std::current_exception();
  }
  std::unique_lock lock(shared_->mutex);
  shared_->done.wait(lock, [&] { return shared_->running == 0; });
  shared_->job = nullptr;
  if (!thrown) thrown = std::move(shared_->failure);
  lock.unlock();
  if (thrown) std::rethrow_exception(thrown);
}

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

void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
              WorkerThreads* workers) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t index = 0; index < count; ++index) work(index);
    return;
  }
  TaskQueue queue(count, work);
  const auto extra = static_cast<unsigned>(std::min<std::size_t>(threads - 1, count - 1));
  const std::function<void()> serve = [&queue] { queue.workUntilEmpty(); };
  runBeside(extra, workers, serve, serve, serve);
  queue.rethrowFailure();
}

}  // namespace vornix

namespace vornix {

void produceInOrder(std::size_t count, unsigned threads, std::size_t window,
                    const std::function<void(std::size_t, std::size_t)>& make,
                    const std::function<void(std::size_t, std::size_t)>& take,
                    WorkerThreads* workers) {
  window = std::max<std::size_t>(1, window);
  if (threads <= 1 || count <= 1) {
    makeAndTakeInTurn(count, window, make, take);
    return;
  }
  PieceQueue queue(count, window, make);
  const auto helpers = static_cast<unsigned>(std::min<std::size_t>(threads - 1, count));
  runBeside(
      helpers, workers, [&queue] { queue.makeUntilDone(); },
      [&] {
        try {
          for (std::size_t index = 0; index < count && queue.waitFor(index); ++index) {
            take(index, index % window);
            queue.taken(index);
          }
        } catch (...) {
          queue.stop(std::current_exception());
        }
      },
      [&] { makeAndTakeInTurn(count, window, make, take); });
  queue.rethrowFailure();
}

}  // namespace vornix
