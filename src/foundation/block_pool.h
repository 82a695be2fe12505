#pragma once

#include <cstddef>
#include <cstdint>

namespace reelpane {

/// Uninitialised items of one size, carved from ever larger chunks and recycled through a free list.
/// An item is aligned for any type of its size.
class BlockPool {
 public:
  explicit BlockPool(size_t itemSize = sizeof(void*), int32_t growStep = 0) { Init(itemSize, growStep); }
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  ~BlockPool() { FreeAll(); }

  /// Frees everything and starts again with another item size.
  void Init(size_t itemSize, int32_t growStep);
  /// The number of items in the next chunk; never fewer than ten.
  void SetGrowStep(int32_t items);

  /// Null when no chunk can be added.
  void* Alloc();
  /// Takes back an item of this pool.
  void Free(void* item);

  /// Prepares for `n` more items, adding one chunk for what is short.
  bool Reserve(int32_t n);
  /// Frees every chunk, and so every item.
  void FreeAll();

  size_t ItemSize() const { return itemSize_; }
  int32_t TotalItems() const { return totalItems_; }

 private:
  struct FreeItem {
    FreeItem* next;
  };
  /// The items follow it.
  struct alignas(std::max_align_t) Chunk {
    Chunk* previous;
  };

  bool AddChunk(int32_t items);
  void* Carve();

  Chunk* chunks_ = nullptr;
  FreeItem* freeList_ = nullptr;
  size_t itemSize_ = 0;
  int32_t freeCount_ = 0;
  int32_t growStep_ = 0;
  int32_t totalItems_ = 0;
  int32_t itemsLeftInChunk_ = 0;
};

}  // namespace reelpane
