#pragma once

#include <cstddef>

namespace reelpane {

/// Memory straight from the system, in blocks aligned to their own size.
struct Pages {
  /// `bytes`, a power of two and a multiple of the page size, at an address that is a multiple of them. Null
  /// when the system has none. Pages that are never touched cost nothing.
  static void* MapBlock(size_t bytes);
  static void UnmapBlock(void* block, size_t bytes);
  /// `bytes` at any page boundary, and the same grown or shrunk to `newBytes`, moved if need be, with what it
  /// held. Null when the system has none; the block is then as it was. Give either back with UnmapBlock.
  static void* Map(size_t bytes);
  static void* Remap(void* block, size_t bytes, size_t newBytes);
  /// Asks the system to back the block with large pages where it can, so that the processor needs fewer
  /// translations of addresses within it.
  static void PreferLargePages(void* block, size_t bytes);
};

}  // namespace reelpane
