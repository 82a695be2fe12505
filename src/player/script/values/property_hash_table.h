#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "player/core/ref_counted.h"
#include "player/script/values/script_value.h"

namespace reelpane {

/// The named members of an object. Names match whatever their letter case.
///
/// Scripts enumerate members in the order of a chained hash table with prime sizes and a weak hash.
/// That order is kept as a rank for each member, so that look-ups do not depend on the weak hash.
///
/// Tables that are given the same first members may share them (see Share), until one of them adds,
/// removes or hands out a member: it then takes a copy of its own first.
class PropertyHashTable {
 public:
  struct Property {
    ScriptString::Key key;
    ScriptValue value;
    ScriptString name;
    uint32_t rank;  ///< Within a bucket of the enumeration, the higher rank comes first.
    uint32_t next;  ///< The next member in the same chain of the index.
  };

  class Shared;

  PropertyHashTable() = default;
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
    return FindMissed(key, hint);
  }
  /// The value of the member at `position` among Properties().
  ScriptValue& ValueAt(size_t position) {
    if (Shares()) [[unlikely]]
      Unshare();
    return properties_[position].value;
  }
  /// The member, for reading only: unlike Find, it leaves a table that shares sharing.
  const ScriptValue* Peek(ScriptString::Key key) const;
  /// False for the empty name and when script memory has run out.
  bool Set(const ScriptString& name, ScriptValue&& value);
  void Remove(ScriptString::Key key);
  /// Keeps the room, for a table that is used again.
  void Clear();

  /// Makes the table hold the members of `shared` as though they had been set on it one by one: a table
  /// that is fresh (IsFresh), or that shares what `shared` extends by one member.
  void Share(CountedPtr<Shared> shared) {
    if (ShareUncharged(std::move(shared))) ScriptMemory::ChargeAllocation();
  }
  /// The same without the charge; true when Share would have charged.
  bool ShareUncharged(CountedPtr<Shared> shared);
  /// Makes a fresh table share what `other` shares, with the room that `other` stands for, and charges
  /// nothing: as though it had been given the same members in the same steps.
  void ShareAsIn(const PropertyHashTable& other);
  /// What the table shares; null once it has members of its own.
  Shared* GetShared() const { return Shares() ? reinterpret_cast<Shared*>(index_ & ~kSharesMark) : nullptr; }
  /// True for a table that has held no members since it was made or cleared.
  bool IsFresh() const { return count_ == 0 && nextRank_ == 0 && !Shares(); }

  /// In no particular order.
  inline std::span<const Property> Properties() const;
  /// In the order of enumeration.
  std::vector<ScriptString> Names() const;

 private:
  /// Marks the index word of a table that shares.
  static constexpr uintptr_t kSharesMark = 1;

  bool Shares() const { return index_ & kSharesMark; }
  uint32_t* Index() const { return reinterpret_cast<uint32_t*>(index_); }
  Property* FindProperty(ScriptString::Key key) {
    if (index_) return FindIndexed(key);
    for (Property& property : std::span(properties_, count_)) {
      if (property.key == key) return &property;
    }
    return nullptr;
  }
  /// Find for a hint that missed. It is kept out of line, as the searches with hints are in the
  /// interpreter's loop, and most of them hit.
  [[gnu::noinline]] ScriptValue* FindMissed(ScriptString::Key key, uint32_t& hint);
  /// The member, in a copy of the shared members that the table takes first; null without one.
  Property* FindShared(ScriptString::Key key);
  /// Lets go of the index, or of what the table shares.
  void DropIndex();
  /// Replaces the index with room for 2 ^ indexBits_ chain heads, not filled in.
  void NewIndex();
  /// Trades the shared members for a copy of them.
  void Unshare();
  /// Copies the members of `other` and their order into room for them.
  void CopyMembers(const PropertyHashTable& other);
  /// Room for `count` members, grown as a vector grows and booked.
  bool MakeRoom(size_t count);
  /// Allocates the room that a table that shares stands for.
  void Allocate();
  Property* FindIndexed(ScriptString::Key key);
  uint32_t& ChainOf(ScriptString::Key key);
  uint32_t& LinkTo(uint32_t position);
  void Link(uint32_t position);
  void RebuildIndex();

  uint32_t BucketCount() const;
  std::vector<uint32_t> EnumerationOrder(bool lastBucketFirst) const;
  void GrowBuckets();

  Property* properties_ = nullptr;
  uint32_t count_ = 0;
  /// What the room holds; in a table that shares, what it would hold had the members been set on it, though
  /// none is allocated.
  uint32_t capacity_ = 0;
  /// The chain heads, owned; a small table has none and is scanned. A table that shares holds a reference
  /// to the Shared members here instead, with kSharesMark, so that its searches take the path of an index.
  uintptr_t index_ = 0;
  uint32_t nextRank_ = 0;
  uint8_t indexBits_ = 0;
  uint8_t sizeStep_ = 0;  ///< Which prime is the bucket count of the enumeration.
};

/// Members that tables hold in common. They never change, and hold no objects, which the cycle collector
/// finds only through the objects that hold them.
class PropertyHashTable::Shared final : public RefCounted {
 public:
  /// The members of `base`, or none, with `value` set under `name`. Null for an object value or when script
  /// memory has run out.
  static CountedPtr<Shared> Extend(const Shared* base, const ScriptString& name, const ScriptValue& value);

  const PropertyHashTable& Members() const { return members_; }

 private:
  PropertyHashTable members_;
};

std::span<const PropertyHashTable::Property> PropertyHashTable::Properties() const {
  if (!Shares()) [[likely]]
    return {properties_, count_};
  return GetShared()->Members().Properties();
}

}  // namespace reelpane
