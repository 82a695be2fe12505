#pragma once

#include <cstdint>

namespace reelpane {

/// The ordered dither of 16-bit targets, by row and then column, each modulo 4. Every pipeline adds it
/// before a channel is cut to five bits, so that all of them give the same pixels.
inline constexpr uint8_t kDither16[4][4] = {
    {8, 184, 104, 216}, {152, 40, 240, 82}, {200, 120, 168, 24}, {88, 232, 56, 136}};

}  // namespace reelpane
