#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace reelpane {

/// Unpacks the gzip member at the start of `packed`; what follows it is ignored.
/// Nothing when it is damaged or cut off, fails its CRC or length check, or exceeds kMaxSvgBytes.
std::optional<std::vector<uint8_t>> Gunzip(std::span<const uint8_t> packed);

}  // namespace reelpane
