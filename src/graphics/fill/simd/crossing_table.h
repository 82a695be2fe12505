#pragma once

#include "graphics/fill/simd/vectors.h"

namespace reelpane {
namespace {

/// The rows of a band. Each lane of its vectors is one sub-scanline, from the top.
constexpr int kBandRows = kLanes / TileJob::kSubScanlines;

/// A span on each sub-scanline of a band. Each end holds three things: its column in the high half, then a
/// byte with the coverage that the sub-scanline gives to a whole pixel, then a byte with the coverage of
/// that column. Where there is no span, the first end is far to the right and the last far to the left.
struct Spans {
  static constexpr int kColumnShift = 16;
  static constexpr int32_t kFar = (TileJob::kMaxSide + 2 * TileJob::kTileWidth) << kColumnShift;

  Ints first;
  Ints last;
};

struct Band {
  /// At first the crossings of each sub-scanline from left to right, and later, two slots each, the spans.
  Ints slots[TileJob::kMaxCrossings];
  int32_t count;

  Spans SpansAt(int32_t index) const { return {slots[2 * index], slots[2 * index + 1]}; }
};

/// Turns the edges of a job into the spans of its bands.
class CrossingTable {
 public:
  explicit CrossingTable(const TileJob& job)
      : job_(job),
        sampled_(job.Sampled()),
        bands_(static_cast<Band*>(job.workspace)),
        bandCount_((job.area.Height() + kBandRows - 1) / kBandRows) {}

  /// False when a sub-scanline has too many crossings, or one whose span does not close.
  bool Build() {
    if (!job_.budget.Spend(kBandWork * bandCount_)) return false;
    for (int32_t i = 0; i < bandCount_; ++i) {
      for (int slot = 0; slot < kUsualCrossings; ++slot) bands_[i].slots[slot] = Splat(kNone);
      bands_[i].count = kUsualCrossings;
    }
    for (size_t first = 0; first < job_.edges.size(); first += kLanes) {
      if (!AddEdges(job_.edges.subspan(first))) return false;
    }
    for (int32_t i = 0; i < bandCount_; ++i) {
      if (!MakeSpans(bands_[i])) return false;
    }
    return true;
  }

  int32_t BandCount() const { return bandCount_; }
  const Band& operator[](int32_t index) const { return bands_[index]; }

 private:
  /// A crossing is twice its x within the sampled columns, plus one when its edge runs down.
  static constexpr int32_t kNone = INT32_MAX;
  static constexpr int kUsualCrossings = 4;
  /// Paint work for each band, and for merging an edge into one, besides a unit for each two slots.
  static constexpr int64_t kBandWork = 15;
  static constexpr int64_t kMergeWork = 3;

  /// As ScanlineFiller::Crossing, for one edge in each lane. Sub-scanlines count from the job's area.
  struct Slopes {
    Ints x;
    Ints dx;
    Ints top;
    Ints bottom;
    Ints down;
  };

  /// Lanes beyond the last edge cross nothing.
  Slopes MakeSlopes(std::span<const Edge> edges) const {
    constexpr float kXOne = 1 << FillJob::kXFractionBits;
    constexpr int32_t kYOne = 1 << FillJob::kYFractionBits;
    constexpr int kShift = TileJob::kSubsampleShift;

    const auto count = static_cast<int32_t>(std::min<size_t>(edges.size(), kLanes));
    Ints coordinates[4];
    for (int i = 0; i < 4; ++i) {
      coordinates[i] = LoadWhere(reinterpret_cast<const float*>(edges.data()) + i * kLanes,
                                 kLaneNumbers + i * kLanes < 4 * count);
    }
    const IntsPair early = Unzip(coordinates[0], coordinates[1]);
    const IntsPair late = Unzip(coordinates[2], coordinates[3]);
    const IntsPair xs = Unzip(early.first, late.first);
    const IntsPair ys = Unzip(early.second, late.second);
    const Floats fromX = As<Floats>(xs.first), toX = As<Floats>(xs.second);
    const Ints fromY = Round(As<Floats>(ys.first) * float{kYOne}) * (1 << kShift);
    const Ints toY = Round(As<Floats>(ys.second) * float{kYOne}) * (1 << kShift);

    const Ints upperY = Min(fromY, toY);
    const int32_t firstLine = job_.area.top << kShift;
    const Ints top = Max((upperY + kYOne / 2) >> FillJob::kYFractionBits, Splat(job_.clip.top << kShift));
    const Ints first = Max(top, Splat(firstLine));
    const Ints bottom =
        Min((Max(fromY, toY) + kYOne / 2) >> FillJob::kYFractionBits, Splat(job_.area.bottom << kShift));

    const Ints height = toY - fromY;
    const Floats width = toX - fromX;
    const Floats slope = As<Uints>(height + 1024) < 2048 ? width * (float{kYOne} / ToFloats(height))
                                                         : width / (ToFloats(height) / float{kYOne});
    const Floats x =
        (fromY < toY ? fromX : toX) + slope * (ToFloats(top) + 0.5f - ToFloats(upperY) / float{kYOne});
    const Ints dx = Round(slope * kXOne);
    const Uints firstX = As<Uints>(Round(x * kXOne)) + As<Uints>(dx) * As<Uints>(first - top);
    return {As<Ints>(firstX), dx, first - firstLine, bottom - firstLine, -(fromY < toY)};
  }

  /// Adds a vector's worth of edges, in order.
  bool AddEdges(std::span<const Edge> edges) {
    const Slopes slopes = MakeSlopes(edges);
    const Ints left = Splat(sampled_.left << FillJob::kXFractionBits);
    const Ints right = Splat(sampled_.right << FillJob::kXFractionBits);

    int64_t work = 0;
    for (LaneBits lanes = LessBits(slopes.top, slopes.bottom); lanes != 0; lanes &= lanes - 1) {
      const int edge = std::countr_zero(lanes);
      const uint32_t top = slopes.top[edge], bottom = slopes.bottom[edge];
      const int32_t down = slopes.down[edge];
      // The sub-scanlines of each band counted from the edge's top, and the edge's x on them, step from
      // band to band.
      uint32_t line = top / kLanes * kLanes;
      Uints steps = As<Uints>(kLaneNumbers + static_cast<int32_t>(line - top));
      Uints xs = As<Uints>(Step(slopes.x[edge], slopes.dx[edge], As<Ints>(steps)));
      const uint32_t bandStep = static_cast<uint32_t>(slopes.dx[edge]) * kLanes;
      for (Band* band = bands_ + top / kLanes; line < bottom; line += kLanes, ++band) {
        const Ints x = Min(Max(As<Ints>(xs), left), right);
        if (!Merge(*band, steps < bottom - top ? x + x + down : Splat(kNone))) return false;
        // The count is even.
        work += kMergeWork + (band->count >> 1);
        steps += kLanes;
        xs += bandStep;
      }
    }
    return job_.budget.Spend(work);
  }

  /// One pass of an insertion sort in each lane. A crossing goes after those that have the same x.
  /// As the threshold is odd, a slot lies beyond it when its x does; the slots are in order of x, so a slot
  /// takes the one before it where that lies beyond too, else the crossing. Slots thus move independently.
  static bool Merge(Band& band, Ints crossing) {
    const Ints threshold = crossing | 1;
    Ints before = crossing;  // What the next slot takes if it lies beyond the threshold.
    const auto shift = [&](Ints& slot) {
      const Ints old = slot;
      const Ints beyond = old > threshold;
      slot = beyond ? before : old;
      before = beyond ? old : crossing;
    };
    for (int slot = 0; slot < kUsualCrossings; ++slot) shift(band.slots[slot]);
    const int32_t count = band.count;
    for (int32_t slot = kUsualCrossings; slot < count; slot += 2) {
      shift(band.slots[slot]);
      shift(band.slots[slot + 1]);
    }

    if (LessBits(before, Splat(kNone)) == 0) [[likely]] {
      return true;
    }
    if (count == TileJob::kMaxCrossings) return false;
    band.slots[count] = before;
    band.slots[count + 1] = Splat(kNone);
    band.count = count + 2;
    return true;
  }

  /// By either rule a span opens at an even slot and closes at an odd one.
  bool MakeSpans(Band& band) const {
    const int32_t windingMask = job_.rule == FillRule::kNonZero ? -1 : 0;
    Ints winding = {};  // Half of it, since crossings are taken in pairs.
    Ints opening = {};
    int32_t count = 0;
    for (int32_t slot = 0; slot < band.count; slot += 2) {
      const Ints even = band.slots[slot], odd = band.slots[slot + 1];
      const LaneBits present = LessBits(even, Splat(kNone));
      if (present == 0) break;
      if (present != LessBits(odd, Splat(kNone))) return false;

      opening = winding == 0 ? even >> 1 : opening;
      winding += even < kNone ? ((even & 1) + (odd & 1) - 1) & windingMask : Ints{};
      const Ints closing = winding == 0 ? (even < kNone ? odd >> 1 : opening) : opening;
      if (LessBits(opening, closing) == 0) continue;
      const Spans spans = EncodeSpans(opening, closing);
      band.slots[2 * count] = spans.first;
      band.slots[2 * count + 1] = spans.last;
      ++count;
    }
    band.count = count;
    return LessBits(Ints{}, winding * winding) == 0;
  }

  /// The arithmetic of CoverageBuffer::AddSpan.
  static Spans EncodeSpans(Ints left, Ints right) {
    constexpr int kFraction = FillJob::kXFractionBits;
    constexpr int kShift = TileJob::kSubsampleShift;
    constexpr int32_t kLastLine = TileJob::kSubScanlines - 1;
    const Ints whole = ((256 >> kShift) + ((kLaneNumbers & kLastLine) == kLastLine)) << 8;

    const Ints first = left >> kFraction, last = right >> kFraction;
    const Ints firstShare = ~left >> (kFraction - 8) & 255, lastShare = right >> (kFraction - 8) & 255;
    const Ints both = firstShare * lastShare >> 8;
    const auto encode = [&](Ints column, Ints share, int32_t none) {
      const Ints end = As<Ints>(As<Uints>(column) << Spans::kColumnShift) | whole |
                       (first == last ? both : share) >> kShift;
      return left < right ? end : Splat(none);
    };
    return {encode(first, firstShare, Spans::kFar), encode(last, lastShare, -Spans::kFar)};
  }

  const TileJob& job_;
  IntRect sampled_;
  Band* bands_;
  int32_t bandCount_;
};

}  // namespace
}  // namespace reelpane
