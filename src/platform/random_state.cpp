/*
 * Holds one atomic word, starting at 1; relaxed accesses are whole but order no other memory.
 */
#include "platform/random_state.h"

#include <atomic>

namespace reelpane {
namespace {

constinit std::atomic<uint32_t> state = 1;

}  // namespace

uint32_t RandomState::Get() { return state.load(std::memory_order_relaxed); }

void RandomState::Set(uint32_t next) { state.store(next, std::memory_order_relaxed); }

}  // namespace reelpane
