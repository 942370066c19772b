#include "driver/program_batch.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vornix {
namespace {

// The shared state of one runInOrder: which index is next to start, and which have finished.
class Schedule {
 public:
  Schedule(std::size_t count, const std::function<void(std::size_t)>& work)
      : work_(work), finished_(count, false), failures_(count) {}

  // Runs work until none is left to start (or a failure stops the schedule).
  void workUntilEmpty() {
    while (runOne()) {
    }
  }

  // Takes one index and runs its work; false when none is left to start.
  bool runOne() {
    std::size_t index = 0;
    {
      std::lock_guard lock(mutex_);
      if (next_ == finished_.size() || stopped_) return false;
      index = next_++;
    }
    std::exception_ptr failure;
    try {
      work_(index);
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    finished_[index] = true;
    failures_[index] = failure;
    if (failure) stopped_ = true;
    changed_.notify_all();
    return true;
  }

  // True when `index` has finished; throws what its work threw.
  bool finished(std::size_t index) {
    std::lock_guard lock(mutex_);
    return finishedLocked(index);
  }

  // Waits until `index` has finished, or until nothing is left to start (the caller then
  // takes work itself).
  void waitFor(std::size_t index) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished_[index] || next_ <= index; });
    finishedLocked(index);
  }

  // Stops handing out work; what runs finishes.
  void stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }

 private:
  bool finishedLocked(std::size_t index) {
    if (failures_[index]) std::rethrow_exception(failures_[index]);
    return finished_[index];
  }

  const std::function<void(std::size_t)>& work_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;
  bool stopped_ = false;
  std::vector<bool> finished_;
  std::vector<std::exception_ptr> failures_;
};

// Joins the workers however the calling thread leaves.
class Workers {
 public:
  Workers(unsigned count, Schedule& schedule) {
    threads_.reserve(count);
    for (unsigned n = 0; n < count; ++n) {
      threads_.emplace_back([&schedule] { schedule.workUntilEmpty(); });
    }
  }
  ~Workers() {
    for (std::thread& thread : threads_) thread.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

 private:
  std::vector<std::thread> threads_;
};

}  // namespace

unsigned defaultThreadCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

void runInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& done) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t index = 0; index < count; ++index) {
      work(index);
      done(index);
    }
    return;
  }
  Schedule schedule(count, work);
  const auto extra = static_cast<unsigned>(std::min<std::size_t>(threads - 1, count - 1));
  Workers workers(extra, schedule);
  try {
    for (std::size_t index = 0; index < count; ++index) {
      // The calling thread works too while its next index is not finished.
      while (!schedule.finished(index)) {
        if (!schedule.runOne()) schedule.waitFor(index);
      }
      done(index);
    }
  } catch (...) {
    schedule.stop();
    throw;
  }
}

}  // namespace vornix
