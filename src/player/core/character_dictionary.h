#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "player/core/char_object.h"

namespace reelpane {

/// Maps numbers (character ids or depths) to objects, and holds a reference to each.
///
/// Movies define and place tens of thousands in any order, so the numbers are hashed into one flat table:
/// finding one touches a slot or two wherever it lies, and the order of the numbers costs nothing.
class CharacterDictionary final : public RefCounted {
 public:
  ~CharacterDictionary() override { Clear(); }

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
    size_t count_ = 0;
    bool mapped_ = false;  ///< Straight from the system, else from the heap.
  };

  size_t Home(int32_t id) const;
  /// The slot that holds `id`, or the free one where it would go.
  size_t SlotOf(int32_t id) const;
  void Grow();

  SlotTable slots_;  ///< A power of two of them, at most half full.
  size_t count_ = 0;
  /// The last that Find found, since a loader looks up the same character for each of its placements.
  mutable int32_t lastId_ = 0;
  mutable size_t lastSlot_ = SIZE_MAX;
};

}  // namespace reelpane
