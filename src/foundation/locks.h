#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace reelpane {

/// A lock that its holder may enter again.
class CriticalSection {
 public:
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

/// Holds a CriticalSection for a scope.
class [[nodiscard]] ScopedLock {
 public:
  explicit ScopedLock(CriticalSection& section) : section_(section) { section_.Enter(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  ~ScopedLock() { section_.Leave(); }

 private:
  CriticalSection& section_;
};

/// Many readers or one writer. A waiting writer keeps new readers out. A reader may read again at once,
/// and the writer may both read and write again; a reader must not ask to write.
class RWLock {
 public:
  void LockShared();
  void UnlockShared();
  void LockExclusive();
  void UnlockExclusive();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  /// One entry for each shared lock that is held.
  std::vector<std::thread::id> readers_;
  /// The writer, from when it begins to wait for the readers to leave.
  std::thread::id ownerThread_;
  int32_t exclusiveCount_ = 0;
};

}  // namespace reelpane
