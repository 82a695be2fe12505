#include "platform/heap.h"

#include <malloc.h>

#include <algorithm>

namespace reelpane {

constinit std::atomic<size_t> Heap::bytesInUse_ = 0;
constinit std::atomic<bool> Heap::trialRunning_ = false;

namespace {

/// The allocator keeps freed blocks, and their holes are of no use for larger ones, so content could grow
/// the process without ever holding much. Their pages are given back whenever what was in use the last time
/// and all that was booked since come to the first figure; but the second is booked in between at least.
constexpr int64_t kMostBytesUntrimmed = int64_t{512} << 20;
constexpr int64_t kLeastBytesBetweenTrims = int64_t{96} << 20;

constinit std::atomic<int64_t> bytesUntilTrim = kMostBytesUntrimmed;

void TrimIfDue(int64_t bytes) {
  if (bytesUntilTrim.fetch_sub(bytes, std::memory_order_relaxed) > bytes) return;
  bytesUntilTrim =
      std::max(kMostBytesUntrimmed - static_cast<int64_t>(Heap::BytesInUse()), kLeastBytesBetweenTrims);
  malloc_trim(0);
}

constinit std::atomic<uint64_t> allocationsCounted = 0;
constinit std::atomic<uint64_t> allocationRefused = 0;

}  // namespace

bool Heap::Charge(size_t bytes, size_t limit) {
  if (bytes > limit) return false;
  if (!Admits()) return false;
  if (bytesInUse_.fetch_add(bytes, std::memory_order_relaxed) > limit - bytes) {
    Refund(bytes);
    return false;
  }
  TrimIfDue(static_cast<int64_t>(bytes));
  return true;
}

void Heap::Book(size_t bytes) {
  bytesInUse_.fetch_add(bytes, std::memory_order_relaxed);
  TrimIfDue(static_cast<int64_t>(bytes));
}

void Heap::BeginTrial(uint64_t failing) {
  allocationsCounted = 0;
  allocationRefused = failing;
  trialRunning_ = true;
}

uint64_t Heap::EndTrial() {
  trialRunning_ = false;
  return allocationsCounted;
}

bool Heap::CountInTrial() {
  return allocationsCounted.fetch_add(1, std::memory_order_relaxed) + 1 != allocationRefused;
}

}  // namespace reelpane
