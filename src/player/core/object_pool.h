#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace reelpane {

/// Where the objects of one size that content makes by the thousand live: every clip on the stage has
/// several. They are packed into blocks of 2 MiB, on cache-line boundaries, and once a pool outgrows its
/// first block the system is asked to back its blocks with large pages. A walk through thousands of clips
/// then needs few translations of addresses, where the general heap would spread them over as many pages.
///
/// A block is given back to the system once it is empty, unless it is the pool's only one and few of its
/// slots were ever used: a pool that holds one object at a time would otherwise map and unmap a block for
/// each. A pool is never destroyed, so that an object may outlive the plug-in's other static objects; it
/// holds at most those few pages once its objects have gone.
class ObjectPool {
 public:
  /// The pages of the blocks after the first. Small pages suit objects that walks read seldom: a pool's last
  /// block is mostly part full, and on large pages all of it takes memory.
  enum class BlockPages : bool { kSmall, kLarge };

  /// Objects that walks do not look at may be packed more tightly, on boundaries of `alignment`, a power of
  /// two of at least 8.
  explicit constexpr ObjectPool(size_t size, size_t alignment = kCacheLine,
                                BlockPages pages = BlockPages::kLarge)
      : slotSize_((size + alignment - 1) & ~(alignment - 1)), largePages_(pages == BlockPages::kLarge) {}
  ObjectPool(const ObjectPool&) = delete;

  /// Never null. A larger object, and any when the system has no block to give, comes from the general heap.
  void* Allocate(size_t size);
  /// `size` is the one that Allocate was given.
  void Free(void* object, size_t size);

 private:
  static constexpr size_t kCacheLine = 64;
  static constexpr size_t kBlockBytes = size_t{2} << 20;
  /// More than would hold all the memory that content may use.
  static constexpr size_t kMostBlocks = 1024;
  /// The most of a block's slots, in bytes, that may have been used for it to be kept once empty.
  static constexpr size_t kBytesKeptWhenEmpty = size_t{16} << 10;

  struct Block;

  bool UsesBlocks(size_t size) const;
  bool KeepsWhenEmpty(Block& block) const;
  Block* NewBlock();
  void ReleaseBlock(Block* block);
  /// Where `block` is, or would be, among blocks_.
  size_t PlaceOf(const Block* block) const;

  size_t slotSize_;
  bool largePages_;
  std::atomic_flag locked_;
  Block* withRoom_ = nullptr;  ///< The first of the blocks that have a free slot, each naming the next.
  size_t blockCount_ = 0;
  Block* blocks_[kMostBlocks] = {};  ///< By address.
};

}  // namespace reelpane
