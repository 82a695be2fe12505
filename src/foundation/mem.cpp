#include "foundation/mem.h"

#include <cstdlib>

#include "foundation/limit_report.h"
#include "foundation/limits.h"
#include "platform/heap.h"

namespace reelpane {
namespace {

/// Lies before every block.
struct alignas(std::max_align_t) Header {
  size_t size;
};
static_assert(sizeof(Header) == Mem::kHeaderBytes && offsetof(Header, size) == 0);

/// What a block costs beyond its size: the header, and about as much again inside malloc.
constexpr size_t kOverhead = 2 * sizeof(Header);

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

bool ChargeHeap(size_t bytes, size_t overhead) {
  if (bytes <= kMaxHeapBytes && Heap::Charge(bytes + overhead, kMaxHeapBytes)) return true;
  ReportLimit("memory");
  return false;
}

void* Open(void* memory, size_t size) {
  auto* header = static_cast<Header*>(memory);
  header->size = size;
  return header + 1;
}

}  // namespace

void* Mem::Alloc(size_t size, bool zero) {
  if (!ChargeHeap(size, kOverhead)) return nullptr;
  void* memory = zero ? std::calloc(1, sizeof(Header) + size) : std::malloc(sizeof(Header) + size);
  if (memory) return Open(memory, size);
  Heap::Refund(size + kOverhead);
  return nullptr;
}

void* Mem::Realloc(void* block, size_t size, bool zeroGrowth) {
  if (!block) return nullptr;
  const size_t oldSize = Size(block);
  const size_t growth = size > oldSize ? size - oldSize : 0;
  if (growth && !ChargeHeap(growth, 0)) return nullptr;
  void* memory = std::realloc(HeaderOf(block), sizeof(Header) + size);
  if (!memory) {
    Heap::Refund(growth);
    return nullptr;
  }
  if (size < oldSize) Heap::Refund(oldSize - size);
  block = Open(memory, size);
  if (zeroGrowth && growth) Zero(static_cast<uint8_t*>(block) + oldSize, growth);
  return block;
}

bool Mem::Charge(size_t size) { return ChargeHeap(size, kOverhead); }

void* Mem::Place(void* memory, size_t size) { return Open(memory, size); }

void Mem::Refund(size_t size) { Heap::Refund(size + kOverhead); }

void Mem::Free(void* block) {
  if (!block) return;
  Heap::Refund(Size(block) + kOverhead);
  std::free(HeaderOf(block));
}

}  // namespace reelpane
