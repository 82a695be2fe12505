#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "player/script/values/script_value.h"

namespace reelpane {

/// The named members of an object. Names match whatever their letter case.
///
/// Scripts enumerate members in the order of a chained hash table with prime sizes and a weak hash.
/// That order is kept as a rank for each member, so that look-ups do not depend on the weak hash.
class PropertyHashTable {
 public:
  struct Property {
    ScriptString::Key key;
    ScriptValue value;
    ScriptString name;
    uint32_t rank;  ///< Within a bucket of the enumeration, the higher rank comes first.
    uint32_t next;  ///< The next member in the same chain of the index.
  };

  PropertyHashTable() = default;
  /// A table that keeps its first `count` members in `slots`, storage that outlives it and that it leaves
  /// empty when it dies. The slots are booked by their owner, and the table books only what it allocates.
  PropertyHashTable(Property* slots, uint8_t count) : properties_(slots), slotCount_(count) {}
  PropertyHashTable(const PropertyHashTable&) = delete;
  ~PropertyHashTable();

  [[gnu::always_inline]] ScriptValue* Find(ScriptString::Key key) {
    Property* property = FindProperty(key);
    return property ? &property->value : nullptr;
  }
  /// As Find, trying first the member at position `hint`, which it then sets to where the member was found.
  /// Any hint gives the right answer; a good one saves the search.
  [[gnu::always_inline]] ScriptValue* Find(ScriptString::Key key, uint32_t& hint) {
    if (hint < count_ && properties_[hint].key == key) [[likely]]
      return &properties_[hint].value;
    Property* property = FindProperty(key);
    if (!property) return nullptr;
    hint = static_cast<uint32_t>(property - properties_);
    return &property->value;
  }
  /// False for the empty name and when script memory has run out.
  bool Set(const ScriptString& name, ScriptValue&& value);
  void Remove(ScriptString::Key key);
  /// Keeps the room, for a table that is used again.
  void Clear();

  /// How many members fit in the slots given at construction.
  uint8_t SlotCount() const { return slotCount_; }

  /// In no particular order.
  std::span<const Property> Properties() const { return {properties_, count_}; }
  /// In the order of enumeration.
  std::vector<ScriptString> Names() const;

 private:
  Property* FindProperty(ScriptString::Key key) {
    if (index_) return FindIndexed(key);
    for (Property& property : std::span(properties_, count_)) {
      if (property.key == key) return &property;
    }
    return nullptr;
  }
  /// Room for `count` members, grown as a vector grows and booked.
  bool MakeRoom(size_t count);
  /// True once the members have outgrown the slots.
  bool OwnsStorage() const { return capacity_ > slotCount_; }
  Property* FindIndexed(ScriptString::Key key);
  uint32_t& ChainOf(ScriptString::Key key);
  uint32_t& LinkTo(uint32_t position);
  void Link(uint32_t position);
  void RebuildIndex();

  uint32_t BucketCount() const;
  std::vector<uint32_t> EnumerationOrder(bool lastBucketFirst) const;
  void GrowBuckets();

  Property* properties_ = nullptr;  ///< The slots, until the members outgrow them.
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;              ///< 0 until the first member, even with slots.
  std::unique_ptr<uint32_t[]> index_;  ///< Chain heads; a small table has none and is scanned.
  uint32_t nextRank_ = 0;
  uint8_t indexBits_ = 0;
  uint8_t sizeStep_ = 0;  ///< Which prime is the bucket count of the enumeration.
  uint8_t slotCount_ = 0;
};

}  // namespace reelpane
