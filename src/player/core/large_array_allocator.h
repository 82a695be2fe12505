#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include "platform/pages.h"

namespace reelpane {

/// An array of at least this many bytes is mapped on its own. The general heap would keep the room that a
/// growing array leaves behind, in holes that no later array of that size fills.
inline constexpr size_t kMappedArrayBytes = size_t{128} << 10;

/// For a std::vector that content can grow to tens of thousands of entries: its larger arrays are mapped on
/// their own, so that each one given back as it grows goes back to the system.
template <typename T>
struct LargeArrayAllocator {
  using value_type = T;

  LargeArrayAllocator() = default;
  template <typename U>
  LargeArrayAllocator(const LargeArrayAllocator<U>& /*other*/) {}

  T* allocate(size_t count) {
    const size_t bytes = count * sizeof(T);
    if (bytes < kMappedArrayBytes) return static_cast<T*>(::operator new(bytes));
    void* const memory = Pages::Map(bytes);
    if (!memory) std::abort();  // As new would.
    return static_cast<T*>(memory);
  }
  void deallocate(T* array, size_t count) {
    const size_t bytes = count * sizeof(T);
    if (bytes < kMappedArrayBytes) return ::operator delete(array);
    Pages::UnmapBlock(array, bytes);
  }

  friend bool operator==(const LargeArrayAllocator&, const LargeArrayAllocator&) { return true; }
};

}  // namespace reelpane
