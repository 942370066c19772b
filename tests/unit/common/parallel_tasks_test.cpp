#include "common/parallel_tasks.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vornix {
namespace {

TEST(ParallelTasks, SplitEvenlyCoversEveryPositionInOrder) {
  struct Case {
    std::size_t count;
    std::size_t parts;
    std::size_t grain;
    std::vector<std::size_t> sizes;
  };
  const Case cases[] = {
      {0, 4, 1, {}},
      {10, 1, 1, {10}},
      {10, 3, 1, {3, 3, 4}},
      {10, 4, 4, {5, 5}},  // no range below the grain
      {3, 8, 100, {3}},    // too few for two: one range all the same
      {7, 0, 1, {7}},      // no parts asked for: one
      {5, 8, 1, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const std::vector<IndexRange> ranges = splitEvenly(c.count, c.parts, c.grain);
    std::vector<std::size_t> sizes;
    std::size_t at = 0;
    for (const IndexRange& range : ranges) {
      EXPECT_EQ(range.begin, at) << c.count << "/" << c.parts;
      at = range.end;
      sizes.push_back(range.size());
    }
    EXPECT_EQ(at, c.count);
    EXPECT_EQ(sizes, c.sizes) << c.count << "/" << c.parts << "/" << c.grain;
  }
}

TEST(ParallelTasks, RunTasksRunsEachIndexOnceAndRethrowsAFailure) {
  for (const unsigned threads : {1u, 2u, 7u}) {
    std::vector<std::atomic<int>> runs(200);
    runTasks(runs.size(), threads, [&](std::size_t index) { ++runs[index]; });
    for (std::size_t index = 0; index < runs.size(); ++index) {
      ASSERT_EQ(runs[index].load(), 1) << index << " on " << threads;
    }
    std::atomic<int> started{0};
    EXPECT_THROW(runTasks(100, threads,
                          [&](std::size_t index) {
                            ++started;
                            if (index == 3) throw std::runtime_error("task 3");
                          }),
                 std::runtime_error);
    EXPECT_GE(started.load(), 4);
  }
}

TEST(ParallelTasks, ProduceInOrderTakesEveryPieceInOrderWithinTheWindow) {
  struct Case {
    unsigned threads;
    std::size_t window;
    std::size_t count;
  };
  for (const Case c : {Case{1, 1, 5}, Case{2, 1, 40}, Case{4, 3, 100}, Case{9, 16, 7}}) {
    std::vector<std::string> slots(c.window);
    std::vector<std::size_t> taken;
    std::atomic<std::size_t> made{0};
    std::size_t aheadMost = 0;
    produceInOrder(
        c.count, c.threads, c.window,
        [&](std::size_t piece, std::size_t slot) {
          slots[slot] = "piece " + std::to_string(piece);
          ++made;
        },
        [&](std::size_t piece, std::size_t slot) {
          EXPECT_EQ(slots[slot], "piece " + std::to_string(piece));
          aheadMost = std::max(aheadMost, made.load() - piece);
          taken.push_back(piece);
        });
    ASSERT_EQ(taken.size(), c.count);
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(taken[i], i);
    EXPECT_LE(aheadMost, c.window) << c.threads << " threads, window " << c.window;
  }
}

// While its next piece is not made, the calling thread makes one of those still to make: the
// only helper, held in its first piece until the calling thread has made one, is let go.
TEST(ParallelTasks, ProduceInOrderMakesPiecesOnTheCallingThreadWhileItWaits) {
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable madeHere;
  bool callerMade = false;
  std::vector<std::size_t> taken;
  produceInOrder(
      20, 2, 4,
      [&](std::size_t, std::size_t) {
        std::unique_lock lock(mutex);
        if (std::this_thread::get_id() == caller) {
          callerMade = true;
          madeHere.notify_all();
          return;
        }
        ASSERT_TRUE(madeHere.wait_for(lock, std::chrono::seconds(30), [&] { return callerMade; }))
            << "the calling thread made no piece";
      },
      [&](std::size_t piece, std::size_t) { taken.push_back(piece); });
  ASSERT_EQ(taken.size(), 20u);
  for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], i);
}

TEST(ParallelTasks, ProduceInOrderStopsOnAFailureOfEitherSide) {
  for (const bool inMake : {true, false}) {
    std::vector<std::size_t> taken;
    auto make = [&](std::size_t piece, std::size_t) {
      if (inMake && piece == 5) throw std::runtime_error("make");
    };
    auto take = [&](std::size_t piece, std::size_t) {
      if (!inMake && piece == 5) throw std::runtime_error("take");
      taken.push_back(piece);
    };
    EXPECT_THROW(produceInOrder(50, 4, 4, make, take), std::runtime_error);
    // Nothing after the failing piece is taken; a failed make may stop the takes before it.
    if (inMake) {
      EXPECT_LE(taken.size(), 5u);
    } else {
      EXPECT_EQ(taken.size(), 5u);
    }
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], i);
  }
}

// How many stages the calling thread has taken part in: a thread kept from one stage to the
// next counts them all, one started for a stage only that one.
thread_local std::size_t stagesSeenHere = 0;

TEST(ParallelTasks, WorkerThreadsServeStageAfterStage) {
  constexpr unsigned kThreads = 4;
  constexpr std::size_t kStages = 5;
  WorkerThreads workers(kThreads - 1);
  for (std::size_t stage = 0; stage < kStages; ++stage) {
    // Each task waits for all of them to start, so that every thread of the stage takes one.
    std::latch allStarted(kThreads);
    runTasks(
        kThreads, kThreads,
        [&](std::size_t) {
          allStarted.arrive_and_wait();
          ++stagesSeenHere;
        },
        &workers);
    std::vector<std::size_t> taken;
    produceInOrder(
        30, kThreads, 3, [](std::size_t, std::size_t) {},
        [&](std::size_t piece, std::size_t) { taken.push_back(piece); }, &workers);
    ASSERT_EQ(taken.size(), 30u);
  }
  // The calling thread has seen every stage, and so has each helper kept for them.
  std::atomic<std::size_t> helpersThatSawEveryStage{0};
  std::latch allStarted(kThreads);
  runTasks(
      kThreads, kThreads,
      [&](std::size_t) {
        allStarted.arrive_and_wait();
        if (stagesSeenHere == kStages) ++helpersThatSawEveryStage;
      },
      &workers);
  EXPECT_EQ(helpersThatSawEveryStage.load(), kThreads);  // the caller and the three helpers
}

TEST(ParallelTasks, WorkerThreadsOutliveAFailedStageAndTakeNoStageWithinAStage) {
  WorkerThreads workers(3);
  EXPECT_THROW(runTasks(
                   50, 4,
                   [](std::size_t index) {
                     if (index == 7) throw std::runtime_error("task 7");
                   },
                   &workers),
               std::runtime_error);
  EXPECT_THROW(produceInOrder(
                   20, 4, 2,
                   [](std::size_t piece, std::size_t) {
                     if (piece == 3) throw std::runtime_error("piece 3");
                   },
                   [](std::size_t, std::size_t) {}, &workers),
               std::runtime_error);
  // A stage inside a stage finds the threads taken and starts its own instead of waiting.
  std::vector<std::atomic<int>> runs(16 * 8);
  runTasks(
      16, 4,
      [&](std::size_t outer) {
        runTasks(
            8, 3, [&](std::size_t inner) { ++runs[outer * 8 + inner]; }, &workers);
      },
      &workers);
  for (std::size_t index = 0; index < runs.size(); ++index) ASSERT_EQ(runs[index].load(), 1);
}

// The bytes of address space the process takes now.
std::size_t addressSpaceInUse() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
  std::fclose(statm);
  return pages * 4096;
}

// Runs stages on many threads with `room` bytes of address space to spare, and exits 0 when
// every piece and task was done, in order.
[[noreturn]] void runStagesWithRoom(std::size_t room) {
  const rlimit limit{addressSpaceInUse() + room, RLIM_INFINITY};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(2);
  WorkerThreads workers(7);
  std::vector<std::size_t> taken;
  for (WorkerThreads* pool : {static_cast<WorkerThreads*>(nullptr), &workers}) {
    produceInOrder(
        50, 8, 4, [](std::size_t, std::size_t) {},
        [&](std::size_t piece, std::size_t) { taken.push_back(piece); }, pool);
    std::atomic<int> runs{0};
    runTasks(
        50, 8, [&](std::size_t) { ++runs; }, pool);
    if (runs != 50) std::exit(3);
  }
  if (taken.size() != 100) std::exit(4);
  for (std::size_t i = 0; i < taken.size(); ++i) {
    if (taken[i] != i % 50) std::exit(5);
  }
  std::exit(0);
}

// Under a limit of address space a thread may find no room for its stack: the stages go on with
// the threads there are, and with none on the calling thread alone.
TEST(ParallelTasksDeathTest, StagesGoOnWithTheThreadsTheSystemStarts) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers need address space of their own";
#else
  for (const std::size_t room : {std::size_t{1} << 20, std::size_t{20} << 20}) {  // none, a few
    EXPECT_EXIT(runStagesWithRoom(room), ::testing::ExitedWithCode(0), "")
        << "with " << room << " bytes to spare";
  }
#endif
}

}  // namespace
}  // namespace vornix
