#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "player/core/char_object.h"

namespace reelpane {

/// Maps numbers (character ids or depths) to objects, and holds a reference to each.
///
/// Movies define and place tens of thousands in any order. While the numbers lie close together, as the
/// depths of a timeline mostly do, the objects are kept in an array by number, a word each. The first number
/// that would leave that array less than half full moves them into one flat hash table: finding one touches a
/// slot or two wherever it lies, and the order of the numbers costs nothing. Numbers that come in any order
/// may fill their range in the end: once they fill half of it, a growing hash table becomes an array again,
/// a word for each, which a search reads at once. A table lies inside its owner; a
/// CharacterDictionary, which others may hold, keeps two.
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

  /// Lets go of every object, by ascending id. A display instance loses its children just before it goes,
  /// which breaks the cycles through it.
  void Clear();

  /// Has what letting go of the table reads fetched ahead, one link further at each `step`: its storage,
  /// then its first objects and what they hold, as DisplayInstance::FetchDeep does. Changes nothing.
  void FetchDeep(int step) const;

 private:
  struct Slot {
    int32_t id = 0;
    CountedPtr<CharObject> object;  ///< Null in a free slot.
  };
  using Entry = CountedPtr<CharObject>;
  /// Slots, or entries by number, that are all made free. A large table lies on large pages, since each
  /// search lands anywhere. Two billion slots would take 32 GiB, so their count fits in 32 bits.
  class SlotTable {
   public:
    SlotTable() = default;
    SlotTable(size_t count, bool byNumber);
    SlotTable(SlotTable&& other) noexcept
        : memory_(std::exchange(other.memory_, nullptr)),
          count_(std::exchange(other.count_, 0)),
          mapped_(std::exchange(other.mapped_, false)),
          byNumber_(std::exchange(other.byNumber_, false)) {}
    SlotTable& operator=(SlotTable&& other) noexcept {
      SlotTable(std::move(other)).Swap(*this);
      return *this;
    }
    ~SlotTable();

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool ByNumber() const { return byNumber_; }
    Slot& operator[](size_t index) const { return static_cast<Slot*>(memory_)[index]; }
    Slot* begin() const { return static_cast<Slot*>(memory_); }
    Slot* end() const { return begin() + count_; }
    /// By number.
    Entry* Entries() const { return static_cast<Entry*>(memory_); }

   private:
    void Swap(SlotTable& other) {
      std::swap(memory_, other.memory_);
      std::swap(count_, other.count_);
      std::swap(mapped_, other.mapped_);
      std::swap(byNumber_, other.byNumber_);
    }
    size_t Bytes() const;

    void* memory_ = nullptr;  ///< Slots, or entries by number.
    uint32_t count_ = 0;
    bool mapped_ = false;    ///< Straight from the system, else from the heap.
    bool byNumber_ = false;  ///< Entries for neighbouring numbers; else hashed slots.
  };
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  size_t Home(int32_t id) const;
  /// The slot that holds `id`, or the free one where it would go.
  size_t SlotOf(int32_t id) const;
  /// Makes room for `id`: a hash table twice the size, or an array by number once the numbers held, with
  /// `id`, would fill at least half of it.
  void Grow(int32_t id);
  /// Moves the objects of a hash table into an array by number, from `low` to `high` and room beyond.
  void Unhash(int64_t low, int64_t high);
  /// By number: the entry for `id`, or null when it lies outside the array.
  Entry* EntryFor(int32_t id) const {
    const uint32_t index = static_cast<uint32_t>(id) - lastSlot_;
    return index < slots_.size() ? &slots_.Entries()[index] : nullptr;
  }
  /// False when the objects go into a hash table instead.
  [[gnu::noinline]] bool AddByNumber(CharObject* object, int32_t id);
  /// By number: makes room for `id`, or moves the objects into a hash table if that would leave the array
  /// less than half full.
  void Widen(int32_t id);
  void Hash();

  friend class CharacterDictionary;
  /// What a table held, taken out of it: the objects at the front of its storage, by ascending id.
  struct Held {
    SlotTable slots;
    size_t count = 0;
    /// Calls `visit` with each object's reference in turn.
    template <typename Visit>
    void Each(Visit visit);
  };
  /// Leaves the table empty.
  Held Take();
  /// The objects go by ascending id, each display instance once it has lost its children, which breaks the
  /// cycles through it: one pass, which finds each object in the cache once. `held` lists what each table
  /// held, in ascending order of ids.
  static void LetGo(std::span<Held> held);

  SlotTable slots_;  ///< Hashed, a power of two of them, at most three quarters full; or by number.
  uint32_t count_ = 0;
  /// Hashed: the slot that Find found last, since a loader looks up the same character for each of its
  /// placements; every change that moves an object out of its slot forgets it. By number: the number of
  /// the first entry.
  mutable uint32_t lastSlot_ = kNoSlot;
};

/// A table that others may hold, and hold weakly: the characters of a document, which placements keep, or
/// its instances by id. The numbers from `secondFrom` on, which are handed out one after another rather than
/// read from a file, are kept in a table of their own: the numbers of each table lie close together, so that
/// both stay arrays by number. Every number of the first table is below every one of the second, so walking
/// the first and then the second is still walking by ascending id.
class CharacterDictionary final : public RefCounted {
 public:
  explicit CharacterDictionary(int32_t secondFrom = INT32_MAX) : secondFrom_(secondFrom) {}
  CharacterDictionary(const CharacterDictionary&) = delete;
  CharacterDictionary& operator=(const CharacterDictionary&) = delete;
  ~CharacterDictionary() { Clear(); }

  /// Replaces what `id` named before. False for null.
  bool Add(CharObject* object, int32_t id) { return TableOf(id).Add(object, id); }
  /// Adds `object` under its own id.
  bool AddCharacter(CharObject* object) { return object && Add(object, object->GetId()); }
  CharObject* Find(int32_t id) const { return TableOf(id).Find(id); }
  void Remove(int32_t id) { TableOf(id).Remove(id); }

  /// Walks the objects by ascending id. `cursor` starts as -1, and is -1 again when null is answered.
  CharObject* Next(int64_t& cursor) const;

  /// Lets go of every object, as CharacterTable::Clear does.
  void Clear();

 private:
  CharacterTable& TableOf(int32_t id) { return id < secondFrom_ ? first_ : second_; }
  const CharacterTable& TableOf(int32_t id) const { return id < secondFrom_ ? first_ : second_; }

  CharacterTable first_;
  CharacterTable second_;
  int32_t secondFrom_;
};

}  // namespace reelpane
