#include "common/parallel_tasks.h"

#include <algorithm>
#include <atomic>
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
