#include "player/core/character_dictionary.h"

#include <algorithm>
#include <array>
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
#include "player/doc/doc.h"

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

/// Whether `count` numbers over a range of `span` may be kept by number.
bool FillsEnough(int64_t span, uint32_t count) { return span <= kLeastFullParts * (int64_t{count} + 1); }

/// The room of an array by number for a range of `span`: a quarter free at least, so that numbers that come
/// and go as a window moves along move the array seldom.
size_t ArrayRoomFor(int64_t span) { return std::bit_ceil(static_cast<size_t>(span + span / 4)); }

/// The steps of FetchObject: an object's lines, then one link further at each step, as
/// DisplayInstance::FetchDeep does.
constexpr int kLastFetchStep = DisplayInstance::kLastDeepStep + 1;
/// How many objects ahead Clear takes each step for the object that it will reach. Letting go of most
/// objects takes less than the time that a line takes to come, so the steps lie several objects apart.
constexpr size_t kObjectsFetchedAhead[] = {30, 25, 20, 15, 10, 5};
static_assert(std::size(kObjectsFetchedAhead) == kLastFetchStep + 1);

/// What letting go of `object` reads, one link further at each `step`. Beyond its own lines, only what an
/// instance reads whatever its count, or what an object that is about to go holds.
void FetchObject(const CharObject* object, int step) {
  if (!object) return;
  // As many lines as an instance has, which hold a shape or a document too.
  if (step == 0) return PrefetchBytes(object, sizeof(CharacterInstance));
  if (object->IsType(DisplayInstance::kClassId))
    return static_cast<const DisplayInstance*>(object)->FetchDeep(step - 1);
  if (object->GetRefCount() != 1) return;
  if (object->IsType(Doc::kClassId) && step - 1 <= Doc::kLastDeepStep)
    return static_cast<const Doc*>(object)->FetchDeep(step - 1);
  if (step - 1 <= CharObject::kLastRenderStep) object->FetchForRender(step - 1);
}

/// Tables of up to a cache line, which most documents have, are packed together without the heap's headers:
/// those of two slots two to a line, and those of four one.
constexpr size_t kSlotBytes = 16;
constexpr size_t kSmallTableBytes = kRunLength * kSlotBytes;
ObjectPool& SmallTables(size_t bytes) {
  static constinit ObjectPool halfLines(kSmallTableBytes / 2, kSmallTableBytes / 2);
  static constinit ObjectPool lines(kSmallTableBytes);
  return bytes < kSmallTableBytes ? halfLines : lines;
}

/// An object, taken out of its place with its reference, and the number by which it is sorted.
struct Keyed {
  uint64_t key;
  CharObject* object;
};

/// Sorts `items` by the low `bits` bits of their keys, a digit at a time from the lowest, through `spare`,
/// which is as long: the time grows with the count alone, where a sort by comparison takes a pass over all
/// of them for each doubling of the count.
void SortByKey(std::span<Keyed> items, std::span<Keyed> spare, int bits) {
  constexpr int kDigitBits = 11;
  constexpr size_t kDigits = size_t{1} << kDigitBits;
  std::span<Keyed> from = items;
  std::span<Keyed> to = spare;
  for (int shift = 0; shift < bits; shift += kDigitBits) {
    const auto digit = [&](const Keyed& item) { return (item.key >> shift) & (kDigits - 1); };
    std::array<uint32_t, kDigits> starts{};
    for (const Keyed& item : from) ++starts[digit(item)];
    uint32_t start = 0;
    for (uint32_t& count : starts) start += std::exchange(count, start);
    for (const Keyed& item : from) to[starts[digit(item)]++] = item;
    std::swap(from, to);
  }
  if (from.data() != items.data()) std::ranges::copy(from, items.begin());
}

/// Sorts `items` by `keyOf(item)`, an unsigned number. Each item holds an object's reference in
/// `objectOf(item)`; `put(item, keyed)` gives an item the object and the key of `keyed`, with the reference
/// that it carries. Many items are sorted through their keys alone.
template <typename Item, typename KeyOf, typename ObjectOf, typename Put>
void SortHeld(std::span<Item> items, KeyOf keyOf, ObjectOf objectOf, Put put) {
  constexpr size_t kFewItems = 256;
  const size_t count = items.size();
  const std::unique_ptr<Keyed[]> keyed(count < kFewItems ? nullptr : new (std::nothrow) Keyed[2 * count]);
  if (!keyed) {
    std::ranges::sort(items, {}, keyOf);
    return;
  }
  uint64_t differs = 0;
  for (size_t index = 0; index < count; ++index) {
    keyed[index] = {keyOf(items[index]), objectOf(items[index]).Get()};
    differs |= keyed[index].key ^ keyed[0].key;
  }
  SortByKey(std::span(keyed.get(), count), std::span(keyed.get() + count, count), std::bit_width(differs));
  // The references pass to the keyed copies, and back.
  for (Item& item : items) static_cast<void>(objectOf(item).Detach());
  for (size_t index = 0; index < count; ++index) put(items[index], keyed[index]);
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
  if (kParts * (count_ + 1) > kMostFullParts * slots_.size()) {
    Grow(id);
    if (slots_.ByNumber()) return AddByNumber(object, id);
  }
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
  if (!FillsEnough(span, count_)) return Hash();
  // The room is left on the side towards which the numbers went.
  const size_t capacity = std::max(size, ArrayRoomFor(span));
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

void CharacterTable::Unhash(int64_t low, int64_t high) {
  const int64_t span = high - low + 1;
  // Never reaching past the greatest number there is.
  const size_t capacity = ArrayRoomFor(span);
  const int64_t first = std::min<int64_t>(low, int64_t{INT32_MAX} - static_cast<int64_t>(capacity) + 1);
  const SlotTable slots = std::exchange(slots_, SlotTable(capacity, true));
  lastSlot_ = static_cast<uint32_t>(static_cast<int32_t>(first));
  for (Slot& slot : slots) {
    if (slot.object) slots_.Entries()[slot.id - first] = std::move(slot.object);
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

void CharacterTable::Grow(int32_t id) {
  // The least and the greatest number held, with `id`.
  int64_t low = id;
  int64_t high = id;
  for (const Slot& slot : slots_) {
    if (!slot.object) continue;
    low = std::min<int64_t>(low, slot.id);
    high = std::max<int64_t>(high, slot.id);
  }
  if (FillsEnough(high - low + 1, count_)) return Unhash(low, high);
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
      for (int step = 0; step <= kLastFetchStep; ++step) {
        const size_t ahead = index + kObjectsFetchedAhead[step];
        if (ahead < count) FetchObject(objectOf(items[ahead]).Get(), step);
      }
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
  // Ids in the order of their numbers as unsigned ones, once the sign bit is turned.
  constexpr uint32_t kSignBit = uint32_t{1} << 31;
  const auto key = [](const Slot& slot) { return uint64_t{static_cast<uint32_t>(slot.id) ^ kSignBit}; };
  const auto put = [](Slot& slot, const Keyed& keyed) {
    slot.id = static_cast<int32_t>(static_cast<uint32_t>(keyed.key) ^ kSignBit);
    slot.object = Entry::Adopt(keyed.object);
  };
  SortHeld(
      taken, key, [](Slot& slot) -> Entry& { return slot.object; }, put);
  held.count = taken.size();
  return held;
}

void CharacterTable::LetGo(std::span<Held> held) {
  for (Held& table : held) {
    table.Each([](Entry& object) {
      if (auto* instance = As<DisplayInstance>(object.Get())) instance->RemoveAllChildren();
      object = nullptr;
    });
  }
}

void CharacterTable::Clear() {
  Held held = Take();
  LetGo(std::span(&held, 1));
}

void CharacterTable::FetchDeep(int step) const {
  if (slots_.empty()) return;
  if (step == 0) return Prefetch(slots_.begin());
  // The objects of the first slots, which are all that a sprite's table mostly holds.
  const size_t fetched = std::min<size_t>(slots_.size(), kRunLength);
  for (size_t index = 0; index < fetched; ++index) {
    const CharObject* const object =
        slots_.ByNumber() ? slots_.Entries()[index].Get() : slots_[index].object.Get();
    FetchObject(object, step - 1);
  }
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
