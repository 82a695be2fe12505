/*
 * Paints one row of a shape from coverage bytes, a pixel at a time. ChooseRowPainter picks a
 * FlushRow built for one pair of target and source, so that neither is tested again for each
 * pixel. FlushRow splits the run at the writable columns and hands the pieces to PaintGroups,
 * which asks the source for colours and has the target store or mix them. Nothing is kept between
 * calls; the work answered is an estimate added up from the kWork constants and the paint's
 * missWork.
 */
#include "graphics/fill/span_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/fill/dither.h"
#include "graphics/pixel.h"

namespace reelpane {
namespace {

// Sources give the colour at a pair of texture coordinates. kWork is their cost for a pixel.

struct Solid {
  static constexpr int kWork = 0;
  static uint32_t At(const Paint& paint, int64_t, int64_t) { return paint.color; }
};

uint32_t RampColor(const Paint& paint, int64_t index) {
  // Indices outside the ramp take its end colours, and entries past the first 256 are never read.
  return paint.texture->Row<uint32_t>(
      0)[std::clamp<int64_t>(index, 0, std::min(paint.texture->width - 1, 255))];
}

/// A coordinate with `bits` bits of fraction.
constexpr int64_t Coarse(int64_t coordinate, int bits) {
  return coordinate >> (TextureAxis::kFractionBits - bits);
}

struct LinearGradient {
  static constexpr int kWork = 2;
  static uint32_t At(const Paint& paint, int64_t u, int64_t) {
    // Clamping first keeps the product small. Halfway along a ramp of 256, 32768 * 256 >> 16 gives
    // entry 128; a coordinate of 1 gives 256, one past the end, which RampColor brings back to
    // 255.
    return RampColor(paint, std::clamp<int64_t>(Coarse(u, 16), 0, 1 << 16) * paint.texture->width >> 16);
  }
};

/// Rounds down. Exact, because a double holds far more bits than the root has.
int32_t IntSqrt(int32_t value) { return TruncToInt(std::sqrt(value)); }

struct RadialGradient {
  static constexpr int kWork = 6;
  static uint32_t At(const Paint& paint, int64_t u, int64_t v) {
    // The limits keep the sum of squares within 131072, so it fits 32 bits. They change no colour,
    // because a distance of 256 is already past the last entry. Offsets of 96 and 128 give entry
    // 160.
    const auto x = static_cast<int32_t>(std::clamp<int64_t>(Coarse(u, 8), -256, 256));
    const auto y = static_cast<int32_t>(std::clamp<int64_t>(Coarse(v, 8), -256, 256));
    return RampColor(paint, IntSqrt(x * x + y * y));
  }
};

/// Where a coordinate falls in a bitmap that repeats every `size` texels.
struct TexelPosition {
  TexelPosition(int64_t coordinate, int32_t size) {
    // The mask keeps only the fraction, which also wraps negative coordinates. For -0.25 and a
    // size of 10 it leaves 49152, the position is 1920, and so the index is 7 and the fraction
    // 128. The index stays below the size, as the masked value is below 65536.
    const int64_t position = (Coarse(coordinate, 16) & 0xFFFF) * size >> 8;
    index = static_cast<int32_t>(position >> 8);
    next = std::min(index + 1, size - 1);
    fraction = position & 0xFF;
  }

  int32_t index;
  int32_t next;  ///< The last texel is its own neighbour.
  uint32_t fraction;
};

template <typename Texel>
Texel NearestTexel(const PixelBuffer& texture, int64_t u, int64_t v) {
  return texture.Row<Texel>(TexelPosition(v, texture.height).index)[TexelPosition(u, texture.width).index];
}

struct Bitmap {
  static constexpr int kWork = 3;
  static uint32_t At(const Paint& paint, int64_t u, int64_t v) {
    return NearestTexel<uint32_t>(*paint.texture, u, v);
  }
};

struct PaletteBitmap {
  static constexpr int kWork = 3;
  static uint32_t At(const Paint& paint, int64_t u, int64_t v) {
    return paint.palette[NearestTexel<uint8_t>(*paint.texture, u, v)];
  }
};

struct SmoothBitmap {
  static constexpr int kWork = 9;
  static uint32_t At(const Paint& paint, int64_t u, int64_t v) {
    const TexelPosition x(u, paint.texture->width), y(v, paint.texture->height);
    const uint32_t* upper = paint.texture->Row<uint32_t>(y.index);
    const uint32_t* lower = paint.texture->Row<uint32_t>(y.next);
    // Mixes along both rows, then between them. On the last row both pointers are the same, so the
    // texture does not wrap round to its first row here.
    return BlendPixel(BlendPixel(upper[x.index], upper[x.next], x.fraction),
                      BlendPixel(lower[x.index], lower[x.next], x.fraction), y.fraction);
  }
};

// Targets replace or blend one pixel of a row.

struct Target32 {
  static constexpr int kReplaceWork = 0;
  static constexpr int kBlendWork = 2;
  Target32(const PixelBuffer& target, int32_t y) : row(target.Row<uint32_t>(y)) {}
  void Replace(int32_t x, uint32_t color) const { row[x] = color; }
  void Blend(int32_t x, uint32_t color, uint32_t alpha) const { row[x] = BlendPixel(row[x], color, alpha); }

  uint32_t* row;
};

struct Target16 {
  static constexpr int kReplaceWork = 2;
  static constexpr int kBlendWork = 4;
  Target16(const PixelBuffer& target, int32_t y) : row(target.Row<uint16_t>(y)), dither(kDither16[y & 3]) {}
  void Replace(int32_t x, uint32_t color) const { row[x] = Dither16(x, color); }
  void Blend(int32_t x, uint32_t color, uint32_t alpha) const {
    // Brings the weight to 32nds, with the dither deciding the rounding: 100 becomes 12, or 13
    // where dither >> 5 is at least 4. A weight of 0 stays 0, as that term is at most 7.
    row[x] = format.Blend16(row[x], Dither16(x, color), ((dither[x & 3] >> 5) + alpha) >> 3);
  }

  uint16_t Dither16(int32_t x, uint32_t color) const {
    const auto channel = [&](int shift) {
      // A channel of 100 gives 12, or 13 where the dither is at least 128. The limit is needed
      // because 255 with a dither of 32 or more would give 32, which does not fit five bits.
      return std::min(((color >> shift & 0xFF) * 32 + dither[x & 3]) >> 8, 31u);
    };
    return format.Pack(channel(16), channel(8), channel(0));
  }

  uint16_t* row;
  const uint8_t* dither;
  Pixel16 format;
};

struct Target8 {
  static constexpr int kReplaceWork = 0;
  static constexpr int kBlendWork = 1;
  Target8(const PixelBuffer& target, int32_t y) : row(target.Row(y)) {}
  void Replace(int32_t x, uint32_t color) const { row[x] = static_cast<uint8_t>(color); }
  // Stores the weight itself without reading the old pixel, so a later run replaces what an
  // earlier one left.
  void Blend(int32_t x, uint32_t, uint32_t alpha) const { row[x] = static_cast<uint8_t>(alpha); }

  uint8_t* row;
};

/// Paints whole groups, or with `kAtSide` the writable pixels of one, and answers the work.
template <typename Target, typename Source, bool kAtSide>
int64_t PaintGroups(const FillJob& job, int32_t x, int32_t y, std::span<const uint8_t> coverage) {
  const Paint paint = job.paint;
  const Target target(job.target, y);
  const auto colorAt = [&](int32_t column) {
    return Source::At(paint, paint.mapping.u.At(column, y), paint.mapping.v.At(column, y));
  };
  const auto isWritable = [&](int32_t column) { return !kAtSide || job.writable.Contains({column, y}); };

  const int sourceWork = Source::kWork + paint.missWork;
  // Empty groups cost one unit too. The length must be a multiple of the group size, since the
  // copy below reads a whole group.
  int64_t work = std::ssize(coverage) / Paint::kGroupSize;
  for (size_t offset = 0; offset < coverage.size(); offset += Paint::kGroupSize, x += Paint::kGroupSize) {
    uint32_t group;
    std::memcpy(&group, &coverage[offset], sizeof group);
    if (group == 0) continue;

    if (group == UINT32_MAX && paint.IsOpaque()) {
      work += Paint::kGroupSize * (sourceWork + Target::kReplaceWork);
      for (int i = 0; i < Paint::kGroupSize; ++i) {
        if (isWritable(x + i)) target.Replace(x + i, colorAt(x + i));
      }
      continue;
    }
    work += Paint::kGroupSize * (sourceWork + Target::kBlendWork);
    for (int i = 0; i < Paint::kGroupSize; ++i) {
      // Skipping uncovered pixels matters most for Target8, whose Blend would overwrite them.
      if (coverage[offset + i] == 0 || !isWritable(x + i)) continue;
      const uint32_t color = colorAt(x + i);
      // Adding 1 lets an alpha of 255 leave the coverage as it is. A contrasted coverage of 200
      // with an alpha of 127 gives 100, and an opacity of 128 then halves that to 50.
      const uint32_t alpha = job.contrast[coverage[offset + i]] * ((color >> 24) + 1) >> 8;
      target.Blend(x + i, color, alpha * paint.opacity >> 8);
    }
  }
  return work;
}

template <typename Target, typename Source>
int64_t FlushRow(const FillJob& job, int32_t x, int32_t y, std::span<const uint8_t> coverage) {
  constexpr int32_t kGroup = Paint::kGroupSize;
  int64_t work = 0;
  // Groups that start left of the writable columns come off the front, then those that end past
  // the right come off the back. With columns 2 to 9 writable and 12 bytes from column 0, the
  // groups at 0 and 8 are checked by pixel and the one at 4 is not. A group that crosses both
  // sides is taken here and painted once.
  for (; !coverage.empty() && x < job.writable.left; x += kGroup, coverage = coverage.subspan(kGroup)) {
    work += PaintGroups<Target, Source, true>(job, x, y, coverage.first(kGroup));
  }
  while (!coverage.empty() && x + std::ssize(coverage) > job.writable.right) {
    const size_t rest = coverage.size() - kGroup;
    work += PaintGroups<Target, Source, true>(job, x + static_cast<int32_t>(rest), y, coverage.subspan(rest));
    coverage = coverage.first(rest);
  }
  // These groups are checked against neither columns nor rows, so `y` must be a writable row.
  return work + PaintGroups<Target, Source, false>(job, x, y, coverage);
}

template <typename Target>
RowPainter ChooseForTarget(PaintSource source) {
  switch (source) {
    case PaintSource::kSolid:
      return FlushRow<Target, Solid>;
    case PaintSource::kLinearGradient:
      return FlushRow<Target, LinearGradient>;
    case PaintSource::kRadialGradient:
      return FlushRow<Target, RadialGradient>;
    case PaintSource::kBitmap:
      return FlushRow<Target, Bitmap>;
    case PaintSource::kSmoothBitmap:
      return FlushRow<Target, SmoothBitmap>;
    case PaintSource::kPaletteBitmap:
      return FlushRow<Target, PaletteBitmap>;
  }
  return nullptr;
}

}  // namespace

RowPainter ChooseRowPainter(const FillJob& job) {
  switch (job.target.bitsPerPixel) {
    case 8:
      // Other sources give null here, as an unsupported pixel size does, so the caller must test
      // the result before calling it.
      return job.paint.source == PaintSource::kSolid ? FlushRow<Target8, Solid> : nullptr;
    case 16:
      return ChooseForTarget<Target16>(job.paint.source);
    case 32:
      return ChooseForTarget<Target32>(job.paint.source);
    default:
      return nullptr;
  }
}

}  // namespace reelpane
