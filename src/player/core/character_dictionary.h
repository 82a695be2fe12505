#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "player/core/char_object.h"

namespace reelpane {

/// Maps numbers (character ids or depths) to objects, and holds a reference to each.
///
/// Movies define and place tens of thousands in any order, so the numbers are hashed into one flat table:
/// finding one touches a slot or two wherever it lies, and the order of the numbers costs nothing. A table
/// lies inside its owner; a CharacterDictionary is one that others may hold.
class CharacterTable {
 public:
  CharacterTable() = default;
  CharacterTable(const CharacterTable&) = delete;
  CharacterTable& operator=(const CharacterTable&) = delete;
  ~CharacterTable() { Clear(); }

  /// Replaces what `id` named before. False for null.
  bool Add(CharObject* object, int32_t id);
  /// Adds `object` under its own id.
  bool AddCharacter(CharObject* object) { return object && Add(object, object->GetId()); }
  CharObject* Find(int32_t id) const;
  void Remove(int32_t id);

  /// Walks the objects by ascending id. `cursor` starts as -1, and is -1 again when null is answered. Each
  /// step looks at every slot.
  CharObject* Next(int64_t& cursor) const;

  /// Lets go of every object. Display instances lose their children first, by ascending id, which breaks
  /// the cycles through them.
  void Clear();

 private:
  struct Slot {
    int32_t id = 0;
    CountedPtr<CharObject> object;  ///< Null in a free slot.
  };
  /// Slots that are all made free. A large table lies on large pages, since each search lands anywhere.
  /// Two billion slots would take 32 GiB, so their count fits in 32 bits.
  class SlotTable {
   public:
    SlotTable() = default;
    explicit SlotTable(size_t count);
    SlotTable(SlotTable&& other) noexcept
        : slots_(std::exchange(other.slots_, nullptr)),
          count_(std::exchange(other.count_, 0)),
          mapped_(std::exchange(other.mapped_, false)) {}
    SlotTable& operator=(SlotTable&& other) noexcept {
      SlotTable(std::move(other)).Swap(*this);
      return *this;
    }
    ~SlotTable();

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Slot& operator[](size_t index) const { return slots_[index]; }
    Slot* begin() const { return slots_; }
    Slot* end() const { return slots_ + count_; }

   private:
    void Swap(SlotTable& other) {
      std::swap(slots_, other.slots_);
      std::swap(count_, other.count_);
      std::swap(mapped_, other.mapped_);
    }

    Slot* slots_ = nullptr;
    uint32_t count_ = 0;
    bool mapped_ = false;  ///< Straight from the system, else from the heap.
  };
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  size_t Home(int32_t id) const;
  /// The slot that holds `id`, or the free one where it would go.
  size_t SlotOf(int32_t id) const;
  void Grow();

  SlotTable slots_;  ///< A power of two of them, at most three quarters full.
  uint32_t count_ = 0;
  /// The slot that Find found last, since a loader looks up the same character for each of its placements.
  /// Every change that moves an object out of its slot forgets it.
  mutable uint32_t lastSlot_ = kNoSlot;
};

/// A table that others may hold, and hold weakly: the characters of a document, which placements keep.
class CharacterDictionary final : public RefCounted, public CharacterTable {};

}  // namespace reelpane
