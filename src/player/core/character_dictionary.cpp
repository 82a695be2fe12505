#include "player/core/character_dictionary.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "foundation/numeric.h"
#include "foundation/prefetch.h"
#include "platform/pages.h"
#include "player/core/object_pool.h"
#include "player/display/display_instance.h"

namespace reelpane {
namespace {

constexpr size_t kFirstSlotCount = 2;  // Most documents place only a few.
constexpr std::align_val_t kCacheLine{64};
/// Slots in a cache line.
constexpr uint32_t kRunLength = 4;
/// Tables of at least this many bytes are mapped on their own, so that each that a growing table leaves
/// behind goes back to the system rather than stay in the heap.
constexpr size_t kMappedTableBytes = size_t{128} << 10;
/// The size of a large page; tables of at least this many bytes ask for them.
constexpr size_t kLargeTableBytes = size_t{2} << 20;

/// A table grows before more than kMostFullParts in kParts of its slots would hold objects: any fuller, and
/// the runs of slots that a lookup walks grow long.
constexpr size_t kMostFullParts = 3;
constexpr size_t kParts = 4;
/// Numbers kept by number fill at least one in kLeastFullParts of the array's entries.
constexpr int64_t kLeastFullParts = 2;

/// How many objects ahead Clear asks for the one it will reach.
constexpr size_t kObjectsFetchedAhead = 8;

/// Tables of up to a cache line, which most documents have, are packed together without the heap's headers:
/// those of two slots two to a line, and those of four one.
constexpr size_t kSlotBytes = 16;
constexpr size_t kSmallTableBytes = kRunLength * kSlotBytes;
ObjectPool& SmallTables(size_t bytes) {
  static constinit ObjectPool halfLines(kSmallTableBytes / 2, kSmallTableBytes / 2);
  static constinit ObjectPool lines(kSmallTableBytes);
  return bytes < kSmallTableBytes ? halfLines : lines;
}

}  // namespace

CharacterTable::SlotTable::SlotTable(size_t count, bool byNumber)
    : count_(static_cast<uint32_t>(count)), byNumber_(byNumber) {
  static_assert(sizeof(Slot) == kSlotBytes && kSmallTableBytes == static_cast<size_t>(kCacheLine));
  const size_t bytes = Bytes();
  void* memory = bytes >= kMappedTableBytes ? Pages::MapBlock(bytes) : nullptr;
  mapped_ = memory != nullptr;
  // Before the first touch, which settles the pages.
  if (mapped_ && bytes >= kLargeTableBytes) Pages::PreferLargePages(memory, bytes);
  if (!mapped_)
    memory =
        bytes <= kSmallTableBytes ? SmallTables(bytes).Allocate(bytes) : ::operator new(bytes, kCacheLine);
  memory_ = memory;
  // Pages fresh from the system read as zeros, which are null entries and free slots already; left
  // untouched, the room that a table keeps for later costs no memory until it is used.
  static_assert(sizeof(Entry) == sizeof(void*) && sizeof(Slot) == sizeof(int64_t) + sizeof(void*));
  if (mapped_) return;
  if (byNumber_) {
    std::uninitialized_value_construct_n(Entries(), count_);
  } else {
    std::uninitialized_value_construct_n(begin(), count_);
  }
}

CharacterTable::SlotTable::~SlotTable() {
  if (!memory_) return;
  if (byNumber_) {
    std::destroy_n(Entries(), count_);
  } else {
    std::destroy_n(begin(), count_);
  }
  const size_t bytes = Bytes();
  if (mapped_) {
    Pages::UnmapBlock(memory_, bytes);
  } else if (bytes <= kSmallTableBytes) {
    SmallTables(bytes).Free(memory_, bytes);
  } else {
    ::operator delete(memory_, kCacheLine);
  }
}

size_t CharacterTable::SlotTable::Bytes() const {
  return size_t{count_} * (byNumber_ ? sizeof(Entry) : sizeof(Slot));
}

// Runs of kRunLength neighbouring numbers, such as the ids generated for copies one after another, keep
// neighbouring slots, and so share cache lines; the runs are spread.
size_t CharacterTable::Home(int32_t id) const {
  const auto number = static_cast<uint32_t>(id);
  const uint64_t hash = static_cast<uint64_t>(number / kRunLength) * kHashMultiplier;
  return (static_cast<size_t>(hash >> 32) * kRunLength + number % kRunLength) & (slots_.size() - 1);
}

size_t CharacterTable::SlotOf(int32_t id) const {
  size_t slot = Home(id);
  while (slots_[slot].object && slots_[slot].id != id) slot = (slot + 1) & (slots_.size() - 1);
  return slot;
}

bool CharacterTable::Add(CharObject* object, int32_t id) {
  if (!object) return false;
  if ((slots_.ByNumber() || slots_.empty()) && AddByNumber(object, id)) return true;
  if (kParts * (count_ + 1) > kMostFullParts * slots_.size()) Grow();
  Slot& slot = slots_[SlotOf(id)];
  if (!slot.object) ++count_;
  slot.id = id;
  // The old object may hold the last reference to this dictionary's owner; it goes once the slot is set.
  const CountedPtr<CharObject> replaced = std::exchange(slot.object, CountedPtr<CharObject>(object));
  return true;
}

bool CharacterTable::AddByNumber(CharObject* object, int32_t id) {
  if (slots_.empty()) {
    slots_ = SlotTable(kFirstSlotCount, true);
    lastSlot_ = static_cast<uint32_t>(std::min(id, static_cast<int32_t>(INT32_MAX - kFirstSlotCount + 1)));
  }
  if (!EntryFor(id)) Widen(id);
  if (!slots_.ByNumber()) return false;
  Entry& entry = *EntryFor(id);
  if (!entry) ++count_;
  const CountedPtr<CharObject> replaced = std::exchange(entry, CountedPtr<CharObject>(object));
  return true;
}

void CharacterTable::Widen(int32_t id) {
  const Entry* const entries = slots_.Entries();
  const size_t size = slots_.size();
  const int64_t first = static_cast<int32_t>(lastSlot_);
  // The least and the greatest number held, with `id`.
  int64_t low = id;
  int64_t high = id;
  if (count_ > 0) {
    size_t lowest = 0;
    while (!entries[lowest]) ++lowest;
    size_t highest = size - 1;
    while (!entries[highest]) --highest;
    low = std::min(low, first + static_cast<int64_t>(lowest));
    high = std::max(high, first + static_cast<int64_t>(highest));
  }
  const int64_t span = high - low + 1;
  if (span > kLeastFullParts * (int64_t{count_} + 1)) return Hash();
  // A quarter free at least, so that numbers that come and go as a window moves along move the array
  // seldom; and the room is left on the side towards which the numbers went.
  const size_t capacity = std::max(size, std::bit_ceil(static_cast<size_t>(span + span / 4)));
  // The array never reaches past the greatest number there is, nor below the least.
  const auto room = static_cast<int64_t>(capacity);
  const int64_t moved = id == low && id < first ? std::max<int64_t>(high - room + 1, INT32_MIN)
                                                : std::min<int64_t>(low, int64_t{INT32_MAX} - room + 1);
  SlotTable widened(capacity, true);
  for (size_t index = 0; index < size; ++index) {
    if (entries[index])
      widened.Entries()[first + static_cast<int64_t>(index) - moved] = std::move(slots_.Entries()[index]);
  }
  slots_ = std::move(widened);
  lastSlot_ = static_cast<uint32_t>(static_cast<int32_t>(moved));
}

void CharacterTable::Hash() {
  const SlotTable entries = std::exchange(slots_, {});
  const auto first = static_cast<int32_t>(lastSlot_);
  size_t size = kFirstSlotCount;
  while (kParts * (count_ + 1) > kMostFullParts * size) size *= 2;
  slots_ = SlotTable(size, false);
  lastSlot_ = kNoSlot;
  for (size_t index = 0; index < entries.size(); ++index) {
    Entry& entry = entries.Entries()[index];
    if (!entry) continue;
    const auto id = static_cast<int32_t>(static_cast<uint32_t>(first) + static_cast<uint32_t>(index));
    Slot& slot = slots_[SlotOf(id)];
    slot.id = id;
    slot.object = std::move(entry);
  }
}

CharObject* CharacterTable::Find(int32_t id) const {
  if (slots_.ByNumber()) {
    const Entry* const entry = EntryFor(id);
    return entry ? entry->Get() : nullptr;
  }
  if (lastSlot_ < slots_.size() && slots_[lastSlot_].id == id) return slots_[lastSlot_].object.Get();
  if (slots_.empty()) return nullptr;
  const size_t slot = SlotOf(id);
  if (slots_[slot].object) lastSlot_ = static_cast<uint32_t>(slot);
  return slots_[slot].object.Get();
}

void CharacterTable::Remove(int32_t id) {
  if (slots_.ByNumber()) {
    Entry* const entry = EntryFor(id);
    if (!entry || !*entry) return;
    const CountedPtr<CharObject> removed = std::move(*entry);
    --count_;
    return;
  }
  if (slots_.empty()) return;
  const size_t mask = slots_.size() - 1;
  size_t hole = SlotOf(id);
  if (!slots_[hole].object) return;
  CountedPtr<CharObject> removed = std::move(slots_[hole].object);
  --count_;
  lastSlot_ = kNoSlot;  // The slots after the hole move.
  // Moves back the slots after the hole that could not have their home, so that no search stops short.
  for (size_t slot = (hole + 1) & mask; slots_[slot].object; slot = (slot + 1) & mask) {
    const size_t home = Home(slots_[slot].id);
    const bool fromBetween = hole <= slot ? hole < home && home <= slot : hole < home || home <= slot;
    if (fromBetween) continue;
    slots_[hole] = std::move(slots_[slot]);
    hole = slot;
  }
}

void CharacterTable::Grow() {
  const size_t size = std::max(kFirstSlotCount, 2 * slots_.size());
  const SlotTable old = std::exchange(slots_, SlotTable(size, false));
  lastSlot_ = kNoSlot;
  for (Slot& slot : old) {
    if (slot.object) slots_[SlotOf(slot.id)] = std::move(slot);
  }
}

CharObject* CharacterTable::Next(int64_t& cursor) const {
  // The cursor is the last id, counted from the least there is, so that no id collides with -1.
  if (slots_.ByNumber()) {
    const int64_t first = int64_t{static_cast<int32_t>(lastSlot_)} - INT32_MIN;
    for (size_t index = 0; index < slots_.size(); ++index) {
      const int64_t number = first + static_cast<int64_t>(index);
      if (!slots_.Entries()[index] || (cursor >= 0 && number <= cursor)) continue;
      cursor = number;
      return slots_.Entries()[index].Get();
    }
    cursor = -1;
    return nullptr;
  }
  const Slot* next = nullptr;
  for (const Slot& slot : slots_) {
    const bool isAfter = cursor < 0 || int64_t{slot.id} - INT32_MIN > cursor;
    if (slot.object && isAfter && (!next || slot.id < next->id)) next = &slot;
  }
  cursor = next ? int64_t{next->id} - INT32_MIN : -1;
  return next ? next->object.Get() : nullptr;
}

template <typename Visit>
void CharacterTable::Held::Each(Visit visit) {
  // The objects lie anywhere in memory, so each is fetched some steps before it is reached.
  const auto each = [&](auto* items, auto objectOf) {
    for (size_t index = 0; index < count; ++index) {
      if (index + kObjectsFetchedAhead < count) Prefetch(objectOf(items[index + kObjectsFetchedAhead]).Get());
      visit(objectOf(items[index]));
    }
  };
  if (slots.ByNumber()) {
    each(slots.Entries(), [](Entry& entry) -> Entry& { return entry; });
  } else {
    each(slots.begin(), [](Slot& slot) -> Entry& { return slot.object; });
  }
}

CharacterTable::Held CharacterTable::Take() {
  Held held{std::exchange(slots_, {})};
  count_ = 0;
  lastSlot_ = kNoSlot;
  if (held.slots.ByNumber()) {
    Entry* const entries = held.slots.Entries();
    held.count = static_cast<size_t>(
        std::remove_if(entries, entries + held.slots.size(), [](const Entry& entry) { return !entry; }) -
        entries);
    return held;
  }
  // Half the slots or more are free; they are moved behind the others and left out of the sort.
  const std::span<Slot> taken(
      held.slots.begin(),
      std::remove_if(held.slots.begin(), held.slots.end(), [](const Slot& slot) { return !slot.object; }));
  std::ranges::sort(taken, {}, &Slot::id);
  held.count = taken.size();
  return held;
}

void CharacterTable::LetGo(std::span<Held> held) {
  for (Held& table : held) {
    table.Each([](Entry& object) {
      if (auto* instance = As<DisplayInstance>(object.Get())) instance->RemoveAllChildren();
    });
  }
  for (Held& table : held) table.Each([](Entry& object) { object = nullptr; });
}

void CharacterTable::Clear() {
  Held held = Take();
  LetGo(std::span(&held, 1));
}

CharObject* CharacterDictionary::Next(int64_t& cursor) const {
  // The cursor counts from the least id there is, as the tables' do.
  if (cursor < int64_t{secondFrom_} - INT32_MIN) {
    if (CharObject* object = first_.Next(cursor)) return object;
  }
  return second_.Next(cursor);
}

void CharacterDictionary::Clear() {
  CharacterTable::Held held[] = {first_.Take(), second_.Take()};
  CharacterTable::LetGo(held);
}

}  // namespace reelpane
