#pragma once

#include <cstdint>

namespace reelpane {

inline constexpr int32_t kRandomMax = 32767;

/// The next number from 0 to kRandomMax. The sequence is the same on every run and machine, and one for the
/// whole process: the host and the plug-in draw from it alike (see platform/random_state.h).
int32_t Random();

/// The next number from 0 to 1, in steps of one part in kRandomMax.
double RandomUnit();

/// Starts the sequence afresh, for the whole process; it begins as if seeded with 1.
void SeedRandom(uint32_t seed);

}  // namespace reelpane
