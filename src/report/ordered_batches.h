#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vornix {

// Work handed out in batches to helper threads, its results taken back in the order the batches
// were made: a document's findings are formatted at once on several threads and still written
// one after the other. `Batch` holds a batch's work and, once formatted, its result. At most
// 2 * helpers + 1 batches are under way, so what is held does not grow with the work. Without
// helpers every batch is formatted and taken on the calling thread as it is made.
//
// One thread (the "owner") makes the batches and takes them; `format` runs on the helpers and
// must touch nothing the owner changes meanwhile. An exception `format` throws is thrown again
// by the call that would take its batch.
template <typename Batch>
class OrderedBatches {
 public:
  using Format = std::function<void(Batch&)>;
  using Take = std::function<void(Batch&)>;

  // A helper that cannot be started leaves the work to those that could, or to the calling
  // thread.
  OrderedBatches(unsigned helpers, Format format, Take take)
      : format_(std::move(format)), take_(std::move(take)), limit_(2 * helpers + 1) {
    for (unsigned helper = 0; helper < helpers; ++helper) {
      try {
        helpers_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  ~OrderedBatches() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    helpers_.clear();  // joins
  }
  OrderedBatches(const OrderedBatches&) = delete;
  OrderedBatches& operator=(const OrderedBatches&) = delete;

  // Hands a batch over; takes the earlier batches that are done, waiting for the oldest while
  // too many are under way.
  void add(std::unique_ptr<Batch> batch) {
    if (helpers_.empty()) {
      format_(*batch);
      take_(*batch);
      return;
    }
    auto slot = std::make_shared<Slot>();
    slot->batch = std::move(batch);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      underWay_.push_back(slot);
      waiting_.push_back(slot);
    }
    wake_.notify_one();
    takeDone(limit_);
  }

  // Takes every batch handed over, waiting for each in turn.
  void finish() { takeDone(0); }

 private:
  struct Slot {
    std::unique_ptr<Batch> batch;
    bool done = false;
    std::exception_ptr failure;
  };

  // Takes the oldest batches while they are done or while more than `keep` are under way.
  void takeDone(std::size_t keep) {
    for (;;) {
      std::shared_ptr<Slot> oldest;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (underWay_.empty()) return;
        if (underWay_.size() <= keep && !underWay_.front()->done) return;
        done_.wait(lock, [&] { return underWay_.front()->done; });
        oldest = underWay_.front();
        underWay_.pop_front();
      }
      if (oldest->failure) std::rethrow_exception(oldest->failure);
      take_(*oldest->batch);
    }
  }

  void work() {
    for (;;) {
      std::shared_ptr<Slot> slot;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        slot = waiting_.front();
        waiting_.pop_front();
      }
      try {
        format_(*slot->batch);
      } catch (...) {
        slot->failure = std::current_exception();
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        slot->done = true;
      }
      done_.notify_all();
    }
  }

  Format format_;
  Take take_;
  std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable wake_;                // a batch is waiting, or the helpers stop
  std::condition_variable done_;                // a batch is done
  std::deque<std::shared_ptr<Slot>> underWay_;  // in the order made, until taken
  std::deque<std::shared_ptr<Slot>> waiting_;   // not yet begun
  bool stopping_ = false;
  std::vector<std::jthread> helpers_;  // last: they stop before the rest goes
};

}  // namespace vornix
