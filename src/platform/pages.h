#pragma once

#include <cstddef>

namespace reelpane {

/// Memory straight from the system, in blocks aligned to their own size.
struct Pages {
  /// `bytes`, a power of two and a multiple of the page size, at an address that is a multiple of them. Null
  /// when the system has none. Pages that are never touched cost nothing.
  static void* MapBlock(size_t bytes);
  static void UnmapBlock(void* block, size_t bytes);
  /// Asks the system to back the block with large pages where it can, so that the processor needs fewer
  /// translations of addresses within it.
  static void PreferLargePages(void* block, size_t bytes);
};

}  // namespace reelpane
