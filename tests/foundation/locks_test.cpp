#include "foundation/locks.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace reelpane {
namespace {

TEST(RWLock, TheWriterMayReadAndWriteAgain) {
  RWLock lock;
  std::atomic<bool> waiting = false;
  std::atomic<int> levelsHeld = 3;
  int heldWhenOtherEntered = -1;

  lock.LockExclusive();
  lock.LockExclusive();
  lock.LockShared();
  std::jthread other([&] {
    waiting = true;
    lock.LockExclusive();
    heldWhenOtherEntered = levelsHeld;
    lock.UnlockExclusive();
  });
  while (!waiting) std::this_thread::yield();
  // Each level given back leaves the others in force, so the other thread waits for the last.
  for (int level = 3; level > 0; --level) {
    for (int turn = 0; turn < 100; ++turn) std::this_thread::yield();
    levelsHeld = level - 1;
    if (level == 3) lock.UnlockShared();
    if (level < 3) lock.UnlockExclusive();
  }
  other.join();
  EXPECT_EQ(heldWhenOtherEntered, 0);
}

// Writers are waiting most of the time here, so a nested read that queued behind one would deadlock.
TEST(RWLock, NestedReadersNeverSeeAWriterAtWork) {
  constexpr int kRounds = 100;
  RWLock lock;
  std::atomic<int> steps = 0;
  auto write = [&] {
    for (int round = 0; round < kRounds; ++round) {
      lock.LockExclusive();
      EXPECT_EQ(steps++ % 2, 0);
      std::this_thread::yield();
      ++steps;
      lock.UnlockExclusive();
    }
  };
  auto read = [&] {
    for (int round = 0; round < kRounds; ++round) {
      lock.LockShared();
      const int seen = steps;
      std::this_thread::yield();
      lock.LockShared();
      EXPECT_TRUE(seen % 2 == 0 && steps == seen);
      lock.UnlockShared();
      lock.UnlockShared();
    }
  };
  const std::jthread threads[] = {std::jthread(write), std::jthread(read), std::jthread(write),
                                  std::jthread(read)};
}

}  // namespace
}  // namespace reelpane
