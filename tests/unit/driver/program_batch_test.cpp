#include "driver/program_batch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vornix {
namespace {

// Work that finishes out of order (later indices sooner) must still be done in order, on the
// calling thread, with at most the threads asked for at work at once.
TEST(ProgramBatchTest, DoneComesInOrderWhateverTheWorkOrder) {
  for (unsigned threads : {1u, 2u, 8u}) {
    constexpr std::size_t kCount = 200;
    std::vector<int> results(kCount, 0);
    std::vector<std::size_t> doneOrder;
    std::atomic<unsigned> busy = 0;
    std::atomic<unsigned> mostBusy = 0;
    const std::thread::id caller = std::this_thread::get_id();
    runInOrder(
        kCount, threads,
        [&](std::size_t index) {
          unsigned now = ++busy;
          for (unsigned seen = mostBusy;
               now > seen && !mostBusy.compare_exchange_weak(seen, now);) {
          }
          if (index % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
          results[index] = static_cast<int>(index) * 2;
          --busy;
        },
        [&](std::size_t index) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          EXPECT_EQ(results[index], static_cast<int>(index) * 2);
          doneOrder.push_back(index);
        });
    ASSERT_EQ(doneOrder.size(), kCount) << threads << " threads";
    for (std::size_t index = 0; index < kCount; ++index) EXPECT_EQ(doneOrder[index], index);
    EXPECT_LE(mostBusy.load(), threads);
  }
}

// A failure is thrown in its turn: what comes before it is done, nothing after it.
TEST(ProgramBatchTest, AFailureIsThrownInItsTurn) {
  std::vector<std::size_t> doneOrder;
  EXPECT_THROW(runInOrder(
                   50, 4,
                   [](std::size_t index) {
                     if (index == 20) throw std::runtime_error("work 20");
                   },
                   [&](std::size_t index) { doneOrder.push_back(index); }),
               std::runtime_error);
  ASSERT_EQ(doneOrder.size(), 20u);
  EXPECT_EQ(doneOrder.back(), 19u);
}

}  // namespace
}  // namespace vornix
