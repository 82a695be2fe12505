#include "foundation/block_pool.h"

#include <algorithm>
#include <new>
#include <utility>

#include "foundation/mem.h"

namespace reelpane {
namespace {

constexpr int32_t kMinGrowStep = 10;

}  // namespace

void BlockPool::Init(size_t itemSize, int32_t growStep) {
  constexpr size_t kUnit = sizeof(FreeItem);
  FreeAll();
  itemSize_ = Mem::ArraySize(itemSize ? (itemSize - 1) / kUnit + 1 : 1, kUnit);
  SetGrowStep(growStep);
}

void BlockPool::SetGrowStep(int32_t items) { growStep_ = std::max(items, kMinGrowStep); }

void* BlockPool::Alloc() {
  if (freeList_) {
    --freeCount_;
    return std::exchange(freeList_, freeList_->next);
  }
  if (itemsLeftInChunk_ == 0) {
    const int32_t step = growStep_ < totalItems_ ? 2 * growStep_ : growStep_;
    if (!AddChunk(step)) return nullptr;
    growStep_ = step;
  }
  return Carve();
}

void BlockPool::Free(void* item) {
  freeList_ = new (item) FreeItem{freeList_};
  ++freeCount_;
}

bool BlockPool::Reserve(int32_t n) {
  const int32_t available = freeCount_ + itemsLeftInChunk_;
  if (n <= available) return true;
  // Only the newest chunk is carved, so the rest of this one must go to the free list to stay available.
  while (itemsLeftInChunk_ > 0) Free(Carve());
  const int32_t shortfall = n - available;
  return (shortfall < growStep_ && AddChunk(growStep_)) || AddChunk(shortfall);
}

void BlockPool::FreeAll() {
  while (chunks_) Mem::Free(std::exchange(chunks_, chunks_->previous));
  freeList_ = nullptr;
  freeCount_ = totalItems_ = itemsLeftInChunk_ = 0;
}

bool BlockPool::AddChunk(int32_t items) {
  const size_t bytes = std::min(Mem::ArraySize(items, itemSize_), SIZE_MAX - sizeof(Chunk));
  void* const block = Mem::Alloc(sizeof(Chunk) + bytes);
  if (!block) return false;
  chunks_ = new (block) Chunk{chunks_};
  totalItems_ += items;
  itemsLeftInChunk_ = items;
  return true;
}

void* BlockPool::Carve() {
  return reinterpret_cast<std::byte*>(chunks_ + 1) + --itemsLeftInChunk_ * itemSize_;
}

}  // namespace reelpane
