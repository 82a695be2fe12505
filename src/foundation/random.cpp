#include "foundation/random.h"

#include <atomic>

namespace reelpane {
namespace {

constinit std::atomic<uint32_t> state = 1;

}  // namespace

int32_t Random() {
  const uint32_t next = state.load(std::memory_order_relaxed) * 1103515245 + 12345;
  SeedRandom(next);
  return static_cast<int32_t>(next >> 16) & kRandomMax;
}

double RandomUnit() { return Random() * double{1.0f / kRandomMax}; }

void SeedRandom(uint32_t seed) { state.store(seed, std::memory_order_relaxed); }

}  // namespace reelpane
