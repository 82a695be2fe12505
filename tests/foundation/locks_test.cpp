#include "foundation/locks.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace reelpane {
namespace {

TEST(RWLock, TheWriterMayReadAndWriteAgain) {
  RWLock lock;
  lock.LockExclusive();
  lock.LockExclusive();
  lock.LockShared();
  lock.UnlockShared();
  lock.UnlockExclusive();
  lock.UnlockExclusive();
  std::jthread([&] {
    lock.LockExclusive();
    lock.UnlockExclusive();
  });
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
