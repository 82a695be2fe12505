#include "foundation/blend.h"

#include <cstring>

namespace reelpane {
namespace {

/// Four pixels, and the same bits as eight lanes with room for a channel times a weight.
using Quad = uint32_t __attribute__((vector_size(16)));
using Lanes = uint16_t __attribute__((vector_size(16)));

Quad Load(const uint32_t* pixels) {
  Quad quad;
  std::memcpy(&quad, pixels, sizeof quad);
  return quad;
}

Lanes AsLanes(Quad quad) { return reinterpret_cast<Lanes>(quad); }
Quad AsQuad(Lanes lanes) { return reinterpret_cast<Quad>(lanes); }

Quad BlendQuad(Quad from, Quad to, Quad weights) {
  const Lanes weight = AsLanes(weights | weights << 16);
  const Lanes rest = 256 - weight;
  const Lanes even = (AsLanes(from) & 0xFF) * rest + (AsLanes(to) & 0xFF) * weight;
  const Lanes odd = (AsLanes(from) >> 8) * rest + (AsLanes(to) >> 8) * weight;
  return AsQuad(even >> 8 | (odd & 0xFF00));
}

/// Blends the whole fours of a row, and answers how many pixels those were.
template <typename SourceAt, typename WeightsOf>
int32_t BlendQuads(uint32_t* destination, int32_t n, SourceAt sourceAt, WeightsOf weightsOf) {
  int32_t x = 0;
  for (; x <= n - 4; x += 4) {
    const Quad source = sourceAt(x);
    const Quad blended = BlendQuad(Load(destination + x), source, weightsOf(source));
    std::memcpy(destination + x, &blended, sizeof blended);
  }
  return x;
}

}  // namespace

void BlendRow(const uint32_t* source, uint32_t* destination, int32_t n, uint32_t weight) {
  int32_t x = BlendQuads(
      destination, n, [=](int32_t at) { return Load(source + at); }, [=](Quad) { return Quad{} + weight; });
  for (; x < n; ++x) destination[x] = BlendPixel(destination[x], source[x], weight);
}

void BlendRowToColor(uint32_t color, uint32_t* destination, int32_t n, uint32_t weight) {
  int32_t x = BlendQuads(
      destination, n, [=](int32_t) { return Quad{} + color; }, [=](Quad) { return Quad{} + weight; });
  for (; x < n; ++x) destination[x] = BlendPixel(destination[x], color, weight);
}

void BlendRowBySourceAlpha(const uint32_t* source, uint32_t* destination, int32_t n, uint32_t weight) {
  int32_t x = BlendQuads(
      destination, n, [=](int32_t at) { return Load(source + at); },
      [=](Quad quad) { return AsQuad(AsLanes(quad >> 24) * static_cast<uint16_t>(weight) >> 8); });
  for (; x < n; ++x) destination[x] = BlendPixel(destination[x], source[x], AlphaWeight(source[x], weight));
}

void BlendRowByAlphaTable(const uint32_t* source, uint32_t* destination, int32_t n,
                          std::span<const uint32_t, 256> table) {
  for (int32_t x = 0; x < n; ++x) {
    destination[x] = BlendPixel(destination[x], source[x], table[source[x] >> 24]);
  }
}

}  // namespace reelpane
