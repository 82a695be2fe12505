#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "player/core/ref_counted.h"

namespace reelpane {

class DisplayInstance;
class ScriptValue;

/// The children of one instance, with a reference to each: in drawing order, in the order in which they
/// came, and by name.
///
/// Most instances have no children and most of the others have one, so the list is one word: null, the
/// only child, or a block that holds both orders behind a small header, in one array while they are one. The
/// first few searches by name look at each child, and the next one makes an index by name.
class ChildList {
 public:
  /// What the list notes in each of its children.
  struct Entry {
    uint32_t sequence = 0;
    uint32_t nameKey = 0;
  };

  /// See child_walk.h.
  class Walk;

  ChildList() = default;
  ChildList(const ChildList&) = delete;
  ~ChildList();

  size_t Count() const {
    const Block* const block = GetBlock();
    return block ? block->count : word_ ? 1 : 0;
  }
  std::span<DisplayInstance* const> InDrawingOrder() const {
    Block* const block = GetBlock();
    return block ? std::span<DisplayInstance* const>(block->ByDepth(), block->count) : Only();
  }
  std::span<DisplayInstance* const> InInsertionOrder() const {
    Block* const block = GetBlock();
    return block ? std::span<DisplayInstance* const>(block->ByInsertion(), block->count) : Only();
  }

  void Append(DisplayInstance& child);
  void Remove(DisplayInstance& child);
  /// Empties the list and hands over its references, in the order of insertion.
  std::vector<CountedPtr<DisplayInstance>> TakeAll();

  /// Costs next to nothing when few children came or moved since the last time.
  void SortByDepth();
  /// Call before the depth of `child` changes; it is drawn last until the next sort.
  void Unsort(DisplayInstance& child);
  /// Sorts first.
  DisplayInstance* FindAtDepth(int32_t depth);

  /// Call after the name, the character or the children of `child` changed. False when that was no news.
  bool Reindex(DisplayInstance& child);
  bool MayHoldClips() const;
  /// The value of the first clip called `name`, among the children and within those that are not clips.
  ScriptValue* FindClip(std::string_view name) const;

 private:
  /// The indexed children by name key, then sequence.
  class NameIndex;

  /// The header of the children's storage: `capacity` slots in drawing order, then as many in the order of
  /// insertion, unless the two orders are one.
  struct Block {
    uint32_t count = 0;
    uint32_t capacity = 0;
    uint32_t sortedCount = 0;  ///< How much of the drawing order is known to be in order.
    uint32_t nextSequence = 0;
    uint32_t indexedCount = 0;          ///< Children whose name key is not kNotIndexed.
    uint32_t mayHoldClipsCount = 0;     ///< Children whose name key is kMayHoldClips.
    std::unique_ptr<NameIndex> byName;  ///< Null until a few searches by name, and while it would be empty.
    uint32_t walksInPlace = 0;          ///< Open walks that read the order of insertion here.
    uint8_t searchesUnindexed = 0;      ///< By name, while there was no index; counted up to a few.
    /// The drawing order is the order of insertion, as when the children came at rising depths, and one
    /// array serves both.
    bool oneOrder = true;

    DisplayInstance** ByDepth() { return reinterpret_cast<DisplayInstance**>(this + 1); }
    DisplayInstance** ByInsertion() { return oneOrder ? ByDepth() : ByDepth() + capacity; }
  };
  static_assert(sizeof(Block) % alignof(DisplayInstance*) == 0);

  /// The low bit of `word_` that marks a block; instances and blocks lie on boundaries of at least 8.
  static constexpr uintptr_t kIsBlock = 1;

  uintptr_t Bits() const { return reinterpret_cast<uintptr_t>(word_); }
  Block* GetBlock() const {
    return Bits() & kIsBlock ? reinterpret_cast<Block*>(Bits() - kIsBlock) : nullptr;
  }
  /// Without a block: the only child, if any.
  std::span<DisplayInstance* const> Only() const { return {&word_, word_ ? 1u : 0u}; }
  void SetWord(uintptr_t bits) { word_ = reinterpret_cast<DisplayInstance*>(bits); }

  /// Room for one more child, in a block.
  Block& Reserve();
  /// Moves `old`, or null, to storage for `capacity` children, in one array or two. The storage grows in
  /// place where it can, so that a long list is not held twice while it grows.
  static Block* Resize(Block* old, uint32_t capacity, bool oneOrder);
  static size_t BlockBytes(uint32_t capacity, bool oneOrder);
  /// Gives the order of insertion an array of its own, before the drawing order changes.
  Block& SplitOrders(Block& block);
  /// Takes `block`, to which the children have moved.
  void SetBlock(Block& block) {
    SetWord(reinterpret_cast<uintptr_t>(&block) + kIsBlock);
    if (block.walksInPlace > 0) [[unlikely]]
      MoveWalks(block);
  }
  void MoveWalks(Block& block);
  static void FreeBlock(Block* block);
  /// Before the list loses a child: the walks that read it in place keep what they have yet to visit.
  void LetWalksKeepTheirChildren() {
    if (const Block* const block = GetBlock(); block && block->walksInPlace > 0) [[unlikely]]
      KeepChildrenOfWalks();
  }
  void KeepChildrenOfWalks();
  static void RemoveFromDrawingOrder(Block& block, DisplayInstance& child);
  bool SetNameKey(DisplayInstance& child, uint32_t nameKey);
  /// Every indexed child, by name key and then in the order of insertion. Null for the first few searches.
  static NameIndex* NamesIndexed(Block& block);

  /// Null, the only child, or a block with kIsBlock added. An only child's sequence is 1 once it is known
  /// to be in order, else 0.
  DisplayInstance* word_ = nullptr;
};

}  // namespace reelpane
