#include "player/core/character_dictionary.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "foundation/numeric.h"
#include "platform/pages.h"
#include "player/core/object_pool.h"
#include "player/display/display_instance.h"

namespace reelpane {
namespace {

constexpr size_t kFirstSlotCount = 2;  // Most documents place only a few.
constexpr std::align_val_t kCacheLine{64};
/// Slots in a cache line.
constexpr uint32_t kRunLength = 4;
/// The size of a large page; tables of at least this many bytes are mapped on their own.
constexpr size_t kLargeTableBytes = size_t{2} << 20;

/// A table grows before more than kMostFullParts in kParts of its slots would hold objects: any fuller, and
/// the runs of slots that a lookup walks grow long.
constexpr size_t kMostFullParts = 3;
constexpr size_t kParts = 4;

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

void Fetch(const void* address) {
  __builtin_prefetch(address);
  asm volatile("");  // Or GCC drops the calls of a function that only prefetches.
}

}  // namespace

CharacterTable::SlotTable::SlotTable(size_t count) : count_(static_cast<uint32_t>(count)) {
  static_assert(sizeof(Slot) == kSlotBytes && kSmallTableBytes == static_cast<size_t>(kCacheLine));
  const size_t bytes = count * sizeof(Slot);
  void* memory = bytes >= kLargeTableBytes ? Pages::MapBlock(bytes) : nullptr;
  mapped_ = memory != nullptr;
  if (mapped_) Pages::PreferLargePages(memory, bytes);  // Before the first touch, which settles the pages.
  if (!mapped_)
    memory =
        bytes <= kSmallTableBytes ? SmallTables(bytes).Allocate(bytes) : ::operator new(bytes, kCacheLine);
  slots_ = static_cast<Slot*>(memory);
  std::uninitialized_value_construct_n(slots_, count_);
}

CharacterTable::SlotTable::~SlotTable() {
  if (!slots_) return;
  std::destroy_n(slots_, count_);
  const size_t bytes = count_ * sizeof(Slot);
  if (mapped_) {
    Pages::UnmapBlock(slots_, bytes);
  } else if (bytes <= kSmallTableBytes) {
    SmallTables(bytes).Free(slots_, bytes);
  } else {
    ::operator delete(slots_, kCacheLine);
  }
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
  if (kParts * (count_ + 1) > kMostFullParts * slots_.size()) Grow();
  Slot& slot = slots_[SlotOf(id)];
  if (!slot.object) ++count_;
  slot.id = id;
  // The old object may hold the last reference to this dictionary's owner; it goes once the slot is set.
  const CountedPtr<CharObject> replaced = std::exchange(slot.object, CountedPtr<CharObject>(object));
  return true;
}

CharObject* CharacterTable::Find(int32_t id) const {
  if (lastSlot_ < slots_.size() && slots_[lastSlot_].id == id) return slots_[lastSlot_].object.Get();
  if (slots_.empty()) return nullptr;
  const size_t slot = SlotOf(id);
  if (slots_[slot].object) lastSlot_ = static_cast<uint32_t>(slot);
  return slots_[slot].object.Get();
}

void CharacterTable::Remove(int32_t id) {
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
  const SlotTable old = std::exchange(slots_, SlotTable(size));
  lastSlot_ = kNoSlot;
  for (Slot& slot : old) {
    if (slot.object) slots_[SlotOf(slot.id)] = std::move(slot);
  }
}

CharObject* CharacterTable::Next(int64_t& cursor) const {
  // The cursor is the last id, counted from the least there is, so that no id collides with -1.
  const Slot* next = nullptr;
  for (const Slot& slot : slots_) {
    const bool isAfter = cursor < 0 || int64_t{slot.id} - INT32_MIN > cursor;
    if (slot.object && isAfter && (!next || slot.id < next->id)) next = &slot;
  }
  cursor = next ? int64_t{next->id} - INT32_MIN : -1;
  return next ? next->object.Get() : nullptr;
}

void CharacterTable::Clear() {
  const SlotTable slots = std::exchange(slots_, {});
  count_ = 0;
  lastSlot_ = kNoSlot;
  // Half the slots or more are free; they are moved behind the others and left out of the sort. The table
  // then lets go of the objects in the order of the slots.
  const std::span<Slot> held(slots.begin(), std::remove_if(slots.begin(), slots.end(),
                                                           [](const Slot& slot) { return !slot.object; }));
  std::ranges::sort(held, {}, &Slot::id);
  // The objects lie anywhere in memory, so each is fetched some steps before it is reached.
  const auto fetchAhead = [&](size_t index) {
    if (index + kObjectsFetchedAhead < held.size()) Fetch(held[index + kObjectsFetchedAhead].object.Get());
  };
  for (size_t index = 0; index < held.size(); ++index) {
    fetchAhead(index);
    if (auto* instance = As<DisplayInstance>(held[index].object.Get())) instance->RemoveAllChildren();
  }
  for (size_t index = 0; index < held.size(); ++index) {
    fetchAhead(index);
    held[index].object = nullptr;
  }
}

}  // namespace reelpane
