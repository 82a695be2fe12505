#pragma once

#include "graphics/fill/simd/crossing_table.h"

namespace reelpane {
namespace {

/// The columns that the spans of a band reach, from the start of a group of pixels. It has at least one.
struct Reach {
  explicit Reach(const Band& band) {
    const Spans outer = band.SpansAt(0);
    Ints first = outer.first, last = outer.last;
    for (int32_t i = 1; i < band.count; ++i) {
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
  Bytes first = NearTile(spans.first), last = NearTile(spans.last);
  const Bytes columns = As<Bytes>((kLaneNumbers & 3) * 0x04040404 + 0x03020100);
  const Bytes one = Bytes{} + 1;
  const Bytes columnByte = Bytes{} + 2;

  // Each sub-scanline in turn is moved to the first lane of its row, whose bytes are then its share, the
  // whole and its column.
  Bytes coverage = {};
  for (int line = 0; line < TileJob::kSubScanlines; ++line) {
    if (line != 0) {
      first = ShiftDown<4>(first);
      last = ShiftDown<4>(last);
    }
    // The distance inwards from an end picks nothing when negative, its share at 0, and then the whole.
    const Bytes fromFirst = Pick(first, Min(columns - Pick(first, columnByte), one));
    const Bytes fromLast = Pick(last, Min(Pick(last, columnByte) - columns, one));
    coverage += Min(fromFirst, fromLast);
  }
  return coverage;
}

enum class TileKind { kEmpty, kPartial, kFull };

/// Looks at the 16 pixels from column `x` in each row of a band. For kPartial, `coverage` receives theirs;
/// for kFull, `wholeTo` the column before which the span that covers them covers every pixel.
inline TileKind CoverTile(const Band& band, int32_t x, Bytes& coverage, int32_t& wholeTo) {
  const Ints start = Splat(x * (1 << Spans::kColumnShift));
  const Ints end = start + (TileJob::kTileWidth << Spans::kColumnShift);
  TileKind kind = TileKind::kEmpty;
  coverage = Bytes{};
  for (int32_t i = 0; i < band.count; ++i) {
    const Spans spans = band.SpansAt(i);
    if ((LessBits(spans.first, end) & ~LessBits(spans.last, start)) == 0) continue;
    if ((LessBits(spans.first, start) & ~LessBits(spans.last, end)) == kAllLanes) {
      wholeTo = LeastLane(spans.last) >> Spans::kColumnShift;
      return TileKind::kFull;
    }
    kind = TileKind::kPartial;
    coverage = AddSaturating(coverage, SpanCoverage({spans.first - start, spans.last - start}));
  }
  return kind;
}

}  // namespace
}  // namespace reelpane
