#pragma once

#include "graphics/fill/simd/crossing_table.h"

namespace reelpane {
namespace {

/// The columns that the spans of a band reach, from the start of a group of pixels.
struct Reach {
  explicit Reach(const Band& band) {
    Ints first = Splat(Spans::kFar), last = Splat(-1);
    for (int32_t i = 0; i < band.count; ++i) {
      first = Min(first, band.SpansAt(i).first);
      last = Max(last, band.SpansAt(i).last);
    }
    left = LeastLane(first) >> Spans::kColumnShift & -Paint::kGroupSize;
    right = (-LeastLane(-last) >> Spans::kColumnShift) + 1;
  }

  int32_t left;
  int32_t right;
};

/// The ends of spans with their columns, counted from a tile's left, drawn in to just outside it.
inline Bytes NearTile(Ints ends) {
  constexpr int32_t kCoverageBytes = (1 << Spans::kColumnShift) - 1;
  const Ints drawnIn = Clamp(ends, -1, TileJob::kTileWidth << Spans::kColumnShift);
  return As<Bytes>((ends & kCoverageBytes) | (drawnIn & ~kCoverageBytes));
}

/// What `spans`, with columns counted from the tile's left, give to each pixel of the tile. Each 16 bytes
/// are one row, both of the result and of the spans, so a byte shuffle takes a span's end to all the
/// pixels of its row.
inline Bytes SpanCoverage(Spans spans) {
  const Bytes first = NearTile(spans.first), last = NearTile(spans.last);
  const Bytes columns = As<Bytes>((kLaneNumbers & 3) * 0x04040404 + 0x03020100);
  const Bytes one = Bytes{} + 1;

  Bytes coverage = {};
  for (int line = 0; line < TileJob::kSubScanlines; ++line) {
    const Bytes shareByte = Bytes{} + static_cast<int8_t>(4 * line);
    const Bytes columnByte = shareByte + 2;
    // The distance inwards from an end picks nothing when negative, its share at 0, and then the whole.
    const Bytes fromFirst = Pick(first, Min(columns - Pick(first, columnByte), one) | shareByte);
    const Bytes fromLast = Pick(last, Min(Pick(last, columnByte) - columns, one) | shareByte);
    coverage += Min(fromFirst, fromLast);
  }
  return coverage;
}

/// The coverage of the 16 pixels from some column in each row of a band.
struct Tile {
  enum class Kind { kEmpty, kPartial, kFull };

  Tile(const Band& band, int32_t x) {
    for (int32_t i = 0; i < band.count; ++i) {
      const Spans spans = {band.SpansAt(i).first - (x << Spans::kColumnShift),
                           band.SpansAt(i).last - (x << Spans::kColumnShift)};
      const Ints end = Splat(TileJob::kTileWidth << Spans::kColumnShift);
      if ((LessBits(spans.first, end) & ~LessBits(spans.last, Ints{})) == 0) continue;
      if ((LessBits(spans.first, Ints{}) & ~LessBits(spans.last, end)) == kAllLanes) {
        kind = Kind::kFull;
        return;
      }
      kind = Kind::kPartial;
      coverage = AddSaturating(coverage, SpanCoverage(spans));
    }
  }

  Kind kind = Kind::kEmpty;
  Bytes coverage = {};  ///< For kPartial.
};

}  // namespace
}  // namespace reelpane
