#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace reelpane {

/// Heap blocks that know their size and are aligned for any ordinary type. All of them count against
/// kMaxHeapBytes; a request beyond it fails and is reported as the limit "memory".
struct Mem {
  /// Null on failure.
  static void* Alloc(size_t size, bool zero = false);
  /// Null for a null block, and on failure, which leaves the block as it was.
  static void* Realloc(void* block, size_t size, bool zeroGrowth = false);
  /// Ignores null.
  static void Free(void* block);
  static size_t Size(const void* block) {
    size_t size;
    std::memcpy(&size, static_cast<const char*>(block) - kHeaderBytes, sizeof size);
    return size;
  }
  /// What lies before each block: its size, and room up to the alignment.
  static constexpr size_t kHeaderBytes = alignof(std::max_align_t);

  /// For a block of `size` that lives in memory found elsewhere, kHeaderBytes larger: Charge books it as
  /// Alloc books a block, and reports a refusal as Alloc does; Place makes Size tell its size and answers
  /// where it starts; Refund gives back what Charge booked.
  static bool Charge(size_t size);
  static void* Place(void* memory, size_t size);
  static void Refund(size_t size);

  /// `count` times `itemSize`, or a size that no allocation can satisfy when that overflows.
  static constexpr size_t ArraySize(size_t count, size_t itemSize) {
    size_t size = 0;
    return __builtin_mul_overflow(count, itemSize, &size) ? SIZE_MAX : size;
  }

  /// These three do nothing when a pointer is null.
  static void Move(void* destination, const void* source, size_t size) {
    if (destination && source) std::memmove(destination, source, size);
  }
  static void Fill(void* destination, uint8_t byte, size_t size) {
    if (destination) std::memset(destination, byte, size);
  }
  static void Zero(void* destination, size_t size) { Fill(destination, 0, size); }
};

/// A base for classes that content can instantiate without bound: their objects count against
/// kMaxHeapBytes, and `new` answers null when there is no room.
struct MemAllocated {
  static void* operator new(size_t size) noexcept { return Mem::Alloc(size); }
  static void* operator new(size_t, void* place) noexcept { return place; }
  static void operator delete(void* block) { Mem::Free(block); }
};

}  // namespace reelpane
