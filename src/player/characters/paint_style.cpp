/*
 * Turns gradient stops into a 256-entry colour ramp, and gives paint styles their memory, outline
 * bounds and colour-transformed ramps. Building a ramp reads the stops of two styles, applies the
 * transform, mixes them pair by pair at the ratio and writes blends between neighbours; a plain
 * style is mixed with itself. GetTransformedRamp works from the finished ramp instead and caches
 * one result, which a rebuild marks as stale.
 */
#include "player/characters/paint_style.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "foundation/numeric.h"
#include "player/characters/shape.h"
#include "player/core/object_pool.h"

namespace reelpane {
namespace {

constexpr int32_t kLastEntry = PaintStyle::kRampSize - 1;
constexpr int kChannelShifts[] = {24, 16, 8, 0};

/// A stop whose channels may lie between whole values.
struct Stop {
  double position = 0;
  std::array<double, 4> argb{};

  int32_t Entry() const { return TruncToInt(position); }
  bool IsTranslucent() const { return argb[0] < 255; }
};

Stop GetStop(const PaintStyle& style, uint32_t index, const ColorTransform* transform) {
  uint32_t argb = uint32_t{style.stopAlphas[index]} << 24 | (style.stopColors[index] & 0xFFFFFF);
  if (transform) argb = transform->ApplyArgb(argb);
  // Positions past the end are held at 255, so that Entry stays within the ramp.
  Stop stop{static_cast<double>(std::min<uint32_t>(style.stopPositions[index], kLastEntry))};
  for (int c = 0; c < 4; ++c) stop.argb[c] = argb >> kChannelShifts[c] & 0xFF;
  return stop;
}

Stop Mix(Stop start, const Stop& end, float ratio) {
  ratio = std::clamp(ratio, 0.0f, 1.0f);
  start.position = Interpolate(start.position, end.position, ratio);
  for (int c = 0; c < 4; ++c) start.argb[c] = Interpolate(start.argb[c], end.argb[c], ratio);
  return start;
}

/// Fills `entries` with the colour of `from`, changing so as to reach that of `to` after `distance` steps.
void WriteBlend(std::span<uint32_t> entries, const Stop& from, const Stop& to, int32_t distance) {
  constexpr int32_t kOne = 1 << 16;
  int32_t values[4], steps[4];
  for (int c = 0; c < 4; ++c) {
    // Fixed point with 16 fraction bits: from 0 to 100 over 4 entries the step is 25 * 65536,
    // which gives 0, 25, 50, 75, 100.
    values[c] = TruncToInt(from.argb[c]) * kOne;
    steps[c] = TruncToInt(to.argb[c] - from.argb[c]) * kOne / distance;
  }
  for (uint32_t& entry : entries) {
    entry = 0;
    for (int c = 0; c < 4; ++c) {
      entry = entry << 8 | SaturateToByte(values[c] >> 16);
      values[c] += steps[c];
    }
  }
}

/// Answers whether any of the stops that it used is translucent.
bool WriteRamp(std::span<uint32_t> ramp, std::span<const Stop> stops) {
  bool written = false;
  bool translucent = false;
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    const Stop& from = stops[i];
    const Stop& to = stops[i + 1];
    // Two stops in one entry make a hard edge: with stops at 0, 128, 128 and 255 the middle pair
    // is skipped, and the last pair overwrites entry 128 with the third stop's colour.
    if (to.Entry() <= from.Entry()) continue;
    // A morph's stops may be less than one entry apart and still fall into different ones.
    const int32_t distance = std::max(TruncToInt(to.position - from.position), 1);
    // Both ends are included, so neighbouring pairs share an entry: stops at 0, 100 and 255 write
    // 101 and then 156 entries.
    WriteBlend(ramp.subspan(from.Entry(), to.Entry() - from.Entry() + 1), from, to, distance);
    translucent |= from.IsTranslucent() || to.IsTranslucent();
    written = true;
  }
  if (!written) {
    // A single stop, or stops that all fall into one entry, give a flat ramp in the last stop's
    // colour.
    WriteBlend(ramp, stops.back(), stops.back(), 1);
    return stops.back().IsTranslucent();
  }
  const int32_t first = stops.front().Entry();
  const int32_t last = stops.back().Entry();
  // Entries outside the stops repeat the nearest one: with stops at 50 and 200, entries 0 to 49
  // copy entry 50, and 201 to 255 copy entry 200.
  std::fill_n(ramp.begin(), first, ramp[first]);
  std::fill(ramp.begin() + last + 1, ramp.end(), ramp[last]);
  return translucent;
}

}  // namespace

struct PaintStyle::TransformedRamp {
  // Empty while the colours are out of date, which compares unequal to whatever transform is asked
  // for.
  std::optional<ColorTransform> transform;
  std::array<uint32_t, kRampSize> colors;
};

ObjectPool& DrawingPool() {
  // Each block fits the larger of the two types. Constant initialisation makes the pool ready
  // before dynamic initialisation begins.
  static constinit ObjectPool pool(std::max(sizeof(PaintStyle), sizeof(Shape)), alignof(std::max_align_t));
  return pool;
}

void* PaintStyle::operator new(size_t size) { return DrawingPool().Allocate(size); }

void PaintStyle::operator delete(void* style, size_t size) { DrawingPool().Free(style, size); }

// Defined here because the unique_ptr needs the complete TransformedRamp to delete it.
PaintStyle::PaintStyle() = default;
PaintStyle::~PaintStyle() = default;

Path& PaintStyle::EnsurePath() {
  if (!path) path = MakeCounted<CountedPath>();
  return *path;
}

Box PaintStyle::GetOutlineBounds() const {
  Box box = path->GetBounds();
  if (!hasLine || path->IsEmpty()) return box;
  // An upright or level hairline would have no area, and so would never be repainted.
  constexpr float kLeastReach = 0.5f;
  // The width is already half the stroke, so it is the reach on each side. A level hairline from x
  // = 0 to 10 gets a box from -0.5 to 10.5, one unit high.
  const float reach = lineWidth > 0 ? lineWidth : box.HasArea() ? 0 : kLeastReach;
  return {box.min - Point3{reach, reach, 0}, box.max + Point3{reach, reach, 0}};
}

void PaintStyle::BuildGradientRamp(const ColorTransform* transform) {
  BuildGradientRamp(*this, *this, 0, transform);
}

void PaintStyle::BuildGradientRamp(const PaintStyle& start, const PaintStyle& end, float ratio,
                                   const ColorTransform* transform) {
  translucent = false;
  const uint32_t count = std::min(start.stopCount, kMaxStops);
  if (count == 0 || !ramp.SetSize(kRampSize)) return;
  std::array<Stop, kMaxStops> stops;
  for (uint32_t i = 0; i < count; ++i) {
    stops[i] = Mix(GetStop(start, i, transform), GetStop(end, i, transform), ratio);
  }
  translucent = WriteRamp(ramp, {stops.data(), count});
  if (transformedRamp_) transformedRamp_->transform.reset();
}

const uint32_t* PaintStyle::GetTransformedRamp(const ColorTransform& transform) {
  if (!transformedRamp_) transformedRamp_ = std::make_unique<TransformedRamp>();
  TransformedRamp& cache = *transformedRamp_;
  if (cache.transform != transform) {
    cache.transform = transform;
    for (int i = 0; i < kRampSize; ++i) cache.colors[i] = transform.ApplyArgb(ramp[i]);
  }
  // This points into the cache, so a call with a different transform overwrites the colours behind
  // it.
  return cache.colors.data();
}

}  // namespace reelpane
