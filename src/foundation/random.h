#pragma once

#include <cstdint>

namespace reelpane {

inline constexpr int32_t kRandomMax = 32767;

/// The next number from 0 to kRandomMax. The sequence is the same on every run and machine.
int32_t Random();

/// The next number from 0 to 1, in steps of one part in kRandomMax.
double RandomUnit();

/// Starts the sequence afresh; it begins as if seeded with 1.
void SeedRandom(uint32_t seed);

}  // namespace reelpane
