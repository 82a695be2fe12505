#include "platform/heap.h"

#include <atomic>

namespace reelpane {
namespace {

constinit std::atomic<size_t> bytesInUse = 0;

}  // namespace

bool Heap::Charge(size_t bytes, size_t limit) {
  if (bytes > limit) return false;
  if (bytesInUse.fetch_add(bytes, std::memory_order_relaxed) <= limit - bytes) return true;
  Refund(bytes);
  return false;
}

void Heap::Refund(size_t bytes) { bytesInUse.fetch_sub(bytes, std::memory_order_relaxed); }

size_t Heap::BytesInUse() { return bytesInUse.load(std::memory_order_relaxed); }

}  // namespace reelpane
