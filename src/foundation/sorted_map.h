#pragma once

#include <cstdint>
#include <span>

#include "foundation/dyn_array.h"
#include "foundation/result.h"

namespace reelpane {

struct SortedMapEntry {
  uint32_t key = 0;
  uintptr_t value = 0;
  uintptr_t extra = 0;
};

/// Two pointer-sized words for each key, in ascending order of key. Equal keys may occur.
class SortedMap {
 public:
  static constexpr int32_t kNotFound = -1;
  /// What RemoveAt answers for success.
  static constexpr Result kRemoved = 1;

  SortedMap() { Init(0, 16); }

  /// Empties the map and sets how it grows, as DynArray::Reset does.
  bool Init(int32_t capacity, int32_t growStep) { return entries_.Reset(0, capacity, growStep); }
  void Clear() { entries_.RemoveAll(); }

  int32_t Count() const { return entries_.Count(); }
  std::span<const SortedMapEntry> Entries() const { return entries_.Span(); }
  const SortedMapEntry& operator[](int32_t index) const { return entries_[index]; }

  /// The index of the first entry whose key is not below `key`.
  int32_t LowerBound(uint32_t key) const;
  /// The index of the first entry with `key`, or kNotFound. Asking for one key again is immediate.
  int32_t Find(uint32_t key) const;

  /// With `replace`, overwrites an entry that has the key. kOk or kErrOutOfMemory.
  Result Insert(uint32_t key, uintptr_t value, uintptr_t extra, bool replace);
  /// kRemoved or kErrBadIndex.
  Result RemoveAt(int32_t index);

 private:
  DynArray<SortedMapEntry> entries_;
  mutable int32_t cachedIndex_ = kNotFound;
};

}  // namespace reelpane
