#include "foundation/sorted_map.h"

#include <algorithm>

namespace reelpane {

int32_t SortedMap::LowerBound(uint32_t key) const {
  return static_cast<int32_t>(std::ranges::lower_bound(entries_, key, {}, &SortedMapEntry::key) -
                              entries_.begin());
}

int32_t SortedMap::Find(uint32_t key) const {
  auto holdsKey = [&](int32_t index) { return entries_.IsValidIndex(index) && entries_[index].key == key; };
  if (holdsKey(cachedIndex_) && !holdsKey(cachedIndex_ - 1)) return cachedIndex_;
  const int32_t index = LowerBound(key);
  return holdsKey(index) ? cachedIndex_ = index : kNotFound;
}

Result SortedMap::Insert(uint32_t key, uintptr_t value, uintptr_t extra, bool replace) {
  const SortedMapEntry entry{key, value, extra};
  if (const int32_t index = replace ? Find(key) : kNotFound; index != kNotFound) {
    entries_[index] = entry;
    return kOk;
  }
  return entries_.InsertAt(LowerBound(key), entry) ? kOk : kErrOutOfMemory;
}

Result SortedMap::RemoveAt(int32_t index) {
  if (!entries_.IsValidIndex(index)) return kErrBadIndex;
  entries_.RemoveAt(index);
  return kRemoved;
}

}  // namespace reelpane
