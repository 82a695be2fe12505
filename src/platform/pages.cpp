#include "platform/pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace reelpane {

void* Pages::MapBlock(size_t bytes) {
  // Twice as much, so that an aligned block lies within it; the rest is given back.
  void* const mapped = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + bytes - 1) & ~(bytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (const uintptr_t after = start + 2 * bytes - (aligned + bytes); after > 0) {
    munmap(reinterpret_cast<void*>(aligned + bytes), after);
  }
  return reinterpret_cast<void*>(aligned);
}

void* Pages::Map(size_t bytes) {
  void* const mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return mapped == MAP_FAILED ? nullptr : mapped;
}

void* Pages::Remap(void* block, size_t bytes, size_t newBytes) {
  void* const moved = mremap(block, bytes, newBytes, MREMAP_MAYMOVE);
  return moved == MAP_FAILED ? nullptr : moved;
}

void Pages::UnmapBlock(void* block, size_t bytes) {
  if (block) munmap(block, bytes);
}

void Pages::PreferLargePages(void* block, size_t bytes) {
#ifdef MADV_HUGEPAGE
  madvise(block, bytes, MADV_HUGEPAGE);  // Where the system cannot, the block keeps small pages.
#endif
}

}  // namespace reelpane
