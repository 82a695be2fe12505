#include "player/core/object_pool.h"

#include <algorithm>
#include <new>

#include "platform/pages.h"

#if defined(__SANITIZE_ADDRESS__)
#define REELPANE_CHECKED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REELPANE_CHECKED_HEAP 1
#endif
#endif

namespace reelpane {
namespace {

/// Under the sanitizers every object comes from the heap that they watch.
#ifdef REELPANE_CHECKED_HEAP
constexpr bool kBlocksAllowed = false;
#else
constexpr bool kBlocksAllowed = true;
#endif

/// Holds the flag of a pool for as long as it lives. Pools are taken for a moment, on any thread.
class PoolLock {
 public:
  explicit PoolLock(std::atomic_flag& flag) : flag_(flag) {
    while (flag_.test_and_set(std::memory_order_acquire)) {
      while (flag_.test(std::memory_order_relaxed)) continue;
    }
  }
  PoolLock(const PoolLock&) = delete;
  ~PoolLock() { flag_.clear(std::memory_order_release); }

 private:
  std::atomic_flag& flag_;
};

}  // namespace

struct ObjectPool::Block {
  Block* nextWithRoom = nullptr;
  void* freed = nullptr;   ///< The last slot given back, which holds the one before.
  char* unused = nullptr;  ///< The first slot never handed out.
  char* end = nullptr;
  size_t live = 0;
  bool hasRoom = true;  ///< It is among the blocks with room.
  bool largePages = false;

  char* FirstSlot() { return reinterpret_cast<char*>(AlignedUp(reinterpret_cast<uintptr_t>(this + 1))); }
  static uintptr_t AlignedUp(uintptr_t address) { return (address + kCacheLine - 1) & ~(kCacheLine - 1); }
};

bool ObjectPool::KeepsWhenEmpty(Block& block) const {
  return blockCount_ == 1 && !block.largePages &&
         static_cast<size_t>(block.unused - block.FirstSlot()) <= kBytesKeptWhenEmpty;
}

bool ObjectPool::UsesBlocks(size_t size) const { return kBlocksAllowed && size <= slotSize_; }

void* ObjectPool::Allocate(size_t size) {
  if (!UsesBlocks(size)) return ::operator new(size);
  const PoolLock lock(locked_);
  Block* const block = withRoom_ ? withRoom_ : NewBlock();
  if (!block) return ::operator new(size);
  void* slot = block->freed;
  if (slot) {
    block->freed = *static_cast<void**>(slot);
  } else {
    slot = block->unused;
    block->unused += slotSize_;
  }
  ++block->live;
  if (!block->freed && block->unused + slotSize_ > block->end) {
    withRoom_ = block->nextWithRoom;
    block->hasRoom = false;
  }
  return slot;
}

void ObjectPool::Free(void* object, size_t size) {
  if (!object) return;
  if (!UsesBlocks(size)) return ::operator delete(object);
  const PoolLock lock(locked_);
  auto* const block = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(object) & ~(kBlockBytes - 1));
  const size_t place = PlaceOf(block);
  if (place == blockCount_ || blocks_[place] != block) return ::operator delete(object);
  *static_cast<void**>(object) = block->freed;
  block->freed = object;
  if (--block->live == 0 && !KeepsWhenEmpty(*block)) return ReleaseBlock(block);
  if (!block->hasRoom) {
    block->nextWithRoom = withRoom_;
    withRoom_ = block;
    block->hasRoom = true;
  }
}

ObjectPool::Block* ObjectPool::NewBlock() {
  if (blockCount_ == kMostBlocks) return nullptr;
  void* const memory = Pages::MapBlock(kBlockBytes);
  if (!memory) return nullptr;
  // A pool of a few objects keeps its small pages, of which it touches few. The advice must come before
  // the first touch, which would otherwise settle the size of the pages.
  const bool largePages = largePages_ && blockCount_ >= 1;
  if (largePages) Pages::PreferLargePages(memory, kBlockBytes);
  auto* const block = new (memory) Block;
  block->largePages = largePages;
  block->unused = block->FirstSlot();
  block->end = static_cast<char*>(memory) + kBlockBytes;
  const size_t place = PlaceOf(block);
  std::copy_backward(blocks_ + place, blocks_ + blockCount_, blocks_ + blockCount_ + 1);
  blocks_[place] = block;
  ++blockCount_;
  withRoom_ = block;
  return block;
}

void ObjectPool::ReleaseBlock(Block* block) {
  for (Block** link = &withRoom_; *link; link = &(*link)->nextWithRoom) {
    if (*link == block) {
      *link = block->nextWithRoom;
      break;
    }
  }
  const size_t place = PlaceOf(block);
  std::copy(blocks_ + place + 1, blocks_ + blockCount_, blocks_ + place);
  blocks_[--blockCount_] = nullptr;
  Pages::UnmapBlock(block, kBlockBytes);
}

size_t ObjectPool::PlaceOf(const Block* block) const {
  return std::lower_bound(blocks_, blocks_ + blockCount_, block, std::less<>()) - blocks_;
}

}  // namespace reelpane
