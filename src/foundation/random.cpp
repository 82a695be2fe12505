#include "foundation/random.h"

#include "platform/random_state.h"

namespace reelpane {

int32_t Random() {
  const uint32_t next = RandomState::Get() * 1103515245 + 12345;
  RandomState::Set(next);
  return static_cast<int32_t>(next >> 16) & kRandomMax;
}

double RandomUnit() { return Random() * double{1.0f / kRandomMax}; }

void SeedRandom(uint32_t seed) { RandomState::Set(seed); }

}  // namespace reelpane
