#include "platform/heap.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace reelpane {
namespace {

constinit std::atomic<size_t> bytesInUse = 0;

/// The allocator keeps freed blocks, and their holes are of no use for larger ones, so content could grow
/// the process without ever holding much. Their pages are given back whenever what was in use the last time
/// and all that was booked since come to the first figure; but the second is booked in between at least.
constexpr int64_t kMostBytesUntrimmed = int64_t{512} << 20;
constexpr int64_t kLeastBytesBetweenTrims = int64_t{96} << 20;

constinit std::atomic<int64_t> bytesUntilTrim = kMostBytesUntrimmed;

void TrimIfDue(int64_t bytes) {
  if (bytesUntilTrim.fetch_sub(bytes, std::memory_order_relaxed) > bytes) return;
  bytesUntilTrim = std::max(kMostBytesUntrimmed - static_cast<int64_t>(bytesInUse), kLeastBytesBetweenTrims);
  malloc_trim(0);
}

}  // namespace

bool Heap::Charge(size_t bytes, size_t limit) {
  if (bytes > limit) return false;
  if (bytesInUse.fetch_add(bytes, std::memory_order_relaxed) > limit - bytes) {
    Refund(bytes);
    return false;
  }
  TrimIfDue(static_cast<int64_t>(bytes));
  return true;
}

void Heap::Refund(size_t bytes) { bytesInUse.fetch_sub(bytes, std::memory_order_relaxed); }

size_t Heap::BytesInUse() { return bytesInUse.load(std::memory_order_relaxed); }

}  // namespace reelpane
