#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace reelpane {

/// The process's account of heap bytes. It lives here so that a block may be allocated by the host and
/// freed by the plug-in, or the other way round.
///
/// Every allocation that can fail asks here first: a Mem block, a booking of memory that content will fill,
/// and each allocation that a larger booking already covers (Admits). So a test can count them, and make any
/// one of them fail, to see that each failure is survived and reported.
struct Heap {
  /// Books `bytes` for an allocation, unless that would bring the total above `limit`.
  static bool Charge(size_t bytes, size_t limit);
  /// Books memory that is in use already, and so cannot be refused.
  static void Book(size_t bytes);
  static void Refund(size_t bytes) { bytesInUse_.fetch_sub(bytes, std::memory_order_relaxed); }
  static size_t BytesInUse() { return bytesInUse_.load(std::memory_order_relaxed); }

  /// Whether an allocation that an earlier booking covers may go ahead. It can only be refused by a trial.
  static bool Admits() { return !trialRunning_.load(std::memory_order_relaxed) || CountInTrial(); }

  /// Starts to count allocations, and refuses the one numbered `failing` (1 is the next one), or none for 0.
  /// The process must have nothing else allocating while a trial runs.
  static void BeginTrial(uint64_t failing);
  /// Stops refusing, and answers how many allocations were counted.
  static uint64_t EndTrial();

 private:
  static bool CountInTrial();

  static std::atomic<size_t> bytesInUse_;
  static std::atomic<bool> trialRunning_;
};

}  // namespace reelpane
