#pragma once

#include <cstddef>
#include <cstdint>

namespace reelpane {

constexpr size_t kCacheLineBytes = 64;

/// Asks for the cache line that holds `address`, which need not be valid.
inline void Prefetch(const void* address) {
  __builtin_prefetch(address);
  asm volatile("");  // Or GCC drops the calls of a function that only prefetches.
}

/// Asks for every cache line that the `bytes` from `begin` touch.
inline void PrefetchBytes(const void* begin, size_t bytes) {
  if (bytes == 0) return;
  const auto first = reinterpret_cast<uintptr_t>(begin);
  const uintptr_t end = first + bytes;
  for (uintptr_t line = first & ~uintptr_t{kCacheLineBytes - 1}; line < end; line += kCacheLineBytes)
    Prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace reelpane
