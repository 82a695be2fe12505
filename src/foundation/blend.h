#pragma once

#include <cstdint>
#include <span>

namespace reelpane {

/// The weight that leaves nothing of the pixel below.
inline constexpr uint32_t kOpaqueWeight = 256;

/// Combines two 0xAARRGGBB pixels into the one to draw.
using BlendFunction = uint32_t (*)(uint32_t source, uint32_t destination);

/// Moves each of the four channels `weight` / 256 of the way towards `to`, rounding down.
constexpr uint32_t BlendPixel(uint32_t from, uint32_t to, uint32_t weight) {
  constexpr uint32_t kEven = 0x00FF00FF;
  const uint32_t rest = kOpaqueWeight - weight;
  const uint32_t even = (from & kEven) * rest + (to & kEven) * weight;
  const uint32_t odd = (from >> 8 & kEven) * rest + (to >> 8 & kEven) * weight;
  return (even >> 8 & kEven) | (odd & ~kEven);
}

/// The alpha of `pixel`, scaled by `weight`.
constexpr uint32_t AlphaWeight(uint32_t pixel, uint32_t weight) { return (pixel >> 24) * weight >> 8; }

// Each gives the pixels of BlendPixel for a row of `n`.

void BlendRow(const uint32_t* source, uint32_t* destination, int32_t n, uint32_t weight);
void BlendRowToColor(uint32_t color, uint32_t* destination, int32_t n, uint32_t weight);
/// With the AlphaWeight of each source pixel.
void BlendRowBySourceAlpha(const uint32_t* source, uint32_t* destination, int32_t n,
                           uint32_t weight = kOpaqueWeight);
/// With the weight that `table` gives for each source pixel's alpha.
void BlendRowByAlphaTable(const uint32_t* source, uint32_t* destination, int32_t n,
                          std::span<const uint32_t, 256> table);

}  // namespace reelpane
