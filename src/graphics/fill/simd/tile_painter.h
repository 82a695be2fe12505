#pragma once

#include "graphics/fill/simd/tile_coverage.h"
#include "graphics/fill/simd/tile_pixels.h"
#include "graphics/fill/simd/tile_sources.h"

namespace reelpane {
namespace {

/// The twin of the row painter in span_painter.cpp. A tile has a byte of coverage for each pixel, so it is
/// painted in four parts, each a vector of pixels; whole tiles side by side are painted a row at a time.
template <typename Source, typename Depth>
class TilePainter {
 public:
  explicit TilePainter(const TileJob& job)
      : source_(job.paint),
        depth_(job),
        opacity_(InBothHalves(Splat(job.paint.opacity))),
        contrast_{job.contrast.Data(), job.contrast.Steps()},
        pixels_(job.target.firstRow),
        stride_(job.target.stride),
        left_(job.writable.left),
        right_(job.writable.right),
        bottom_(job.area.bottom),
        tileWork_(Source::kWork + job.paint.missWork * kParts * kLanes),
        opaque_(job.paint.IsOpaque()) {
    for (int32_t y = 0; y < 4; ++y) solidRows_[y] = depth_.Convert(Splat(job.paint.color), y);
    for (int part = 0; part < kParts; ++part) partOffsets_[part] = source_.Offset(PartX(part), PartY(part));
    if constexpr (Source::kIsRamp) {
      uint32_t alphas = 0xFF000000;
      for (int32_t entry = 0; entry < 256; ++entry) alphas &= source_.Ramp()[entry];
      opaqueTexels_ = alphas == 0xFF000000;
    }
    if constexpr (kReadsTablesByEntry && Source::kIsRamp && Depth::kBytes == 2) {
      if (job.ditheredRamp && opaque_ && int64_t{job.area.Width()} * job.area.Height() >= kLeastDitheredArea)
        MakeDitheredRamp(job);
    }
  }

  /// Answers the work. With `kOverhangs`, spans may reach columns that are not writable.
  template <bool kOverhangs>
  int64_t PaintBand(const Band& band, int32_t y) const {
    if (band.count == 0) return 0;
    const Reach reach(band);
    int64_t work = 0;
    for (int32_t x = reach.left; x < reach.right; x += TileJob::kTileWidth) {
      Bytes coverage;
      int32_t wholeTo = 0;
      const TileKind kind = CoverTile(band, x, coverage, wholeTo);
      work += 2 * band.count;
      if (kind == TileKind::kEmpty) continue;

      work += tileWork_;
      if (kOverhangs && (x < left_ || x + TileJob::kTileWidth > right_)) {
        PaintPartial<true>(x, y, kind == TileKind::kFull ? ~Bytes{} : coverage);
      } else if (kind == TileKind::kFull) {
        // The tiles after it are whole as far as `wholeTo`.
        const int32_t tiles = (std::min(wholeTo, kOverhangs ? right_ : wholeTo) - x) / TileJob::kTileWidth;
        PaintFull(x, x + tiles * TileJob::kTileWidth, y);
        work += (tiles - 1) * (2 * band.count + tileWork_);
        x += (tiles - 1) * TileJob::kTileWidth;
      } else {
        PaintPartial<false>(x, y, coverage);
      }
    }
    return work;
  }

 private:
  static constexpr int kParts = 4;
  /// An opaque gradient in a 16-bit target takes its colours from a dithered ramp when its area is large
  /// enough to repay making one.
  static constexpr int64_t kLeastDitheredArea = 2048;
  static constexpr int32_t kDitheredRow = TileJob::kDitheredRampSize / 4;
  static constexpr int32_t PartX(int part) { return part * kLanes % TileJob::kTileWidth; }
  static constexpr int32_t PartY(int part) { return part * kLanes / TileJob::kTileWidth; }

  void* Address(int32_t x, int32_t y) const { return pixels_ + y * stride_ + x * Depth::kBytes; }
  /// Stores a vector of pixels of row `y` from the dithered ramp.
  void StoreDithered(void* address, const Position& at, int32_t y) const {
    StoreLookUp(address, ditheredRamp_ + (y & 3) * kDitheredRow,
                source_.Indices(at) * 4 + (kLaneNumbers & 3));
  }

  /// From an alpha in the high byte of each half of a lane.
  Words Weights(Words alpha, Ints colors) const {
    if constexpr (Source::kHasAlpha) {
      if (!opaqueTexels_) alpha = (alpha >> 8) * InBothHalves(As<Ints>(As<Uints>(colors) >> 24) + 1) & 0xFF00;
    }
    return MultiplyHigh(alpha, opacity_);
  }

  void MakeDitheredRamp(const TileJob& job) {
    for (int32_t row = 0; row < 4; ++row) {
      // Each lane takes an entry in the column of the dither that it stands for.
      for (int32_t entry = 0; entry < 256; entry += kLanes / 4) {
        const int32_t first = std::min(entry, 256 - kLanes);
        const Ints colors = Permute(Load(source_.Ramp() + first), (entry - first) + (kLaneNumbers >> 2));
        depth_.Replace(job.ditheredRamp + row * kDitheredRow + entry * 4, depth_.Convert(colors, row));
      }
    }
    ditheredRamp_ = job.ditheredRamp;
  }

  /// Paints the whole tiles from column `x` to `end` in each row of the band.
  void PaintFull(int32_t x, int32_t end, int32_t tileY) const {
    if (opaque_ && Source::kIsSolid) {
      return EachFullVector(x, end, tileY, [&](void* address, const Position&, int32_t y) {
        depth_.Replace(address, solidRows_[y & 3]);
      });
    }
    if constexpr (Source::kIsRamp) {
      if (ditheredRamp_) {
        return EachFullVector(x, end, tileY, [&](void* address, const Position& at, int32_t y) {
          StoreDithered(address, at, y);
        });
      }
    }
    if (opaque_) {
      return EachFullVector(x, end, tileY,
                            [&](void* address, const Position& at, int32_t y) { Replace(address, at, y); });
    }
    EachFullVector(x, end, tileY, [&](void* address, const Position& at, int32_t y) {
      const Ints colors = source_.At(at);
      depth_.Blend(address, colors, Weights(Words{} + 0xFF00, colors), y);
    });
  }

  /// Calls `paint` with the address, position and row of each vector of pixels of the whole tiles from
  /// column `x` to `end`. The rows of the band go side by side, so that their work overlaps, but for
  /// bitmaps, whose gathers do better a row at a time.
  template <typename PaintVector>
  void EachFullVector(int32_t x, int32_t end, int32_t tileY, PaintVector paint) const {
    constexpr int32_t kVectorBytes = kLanes * Depth::kBytes;
    constexpr int32_t kSideBySide = Source::kIsSolid || Source::kIsRamp ? kBandRows : 1;
    for (int32_t y = tileY; y < tileY + kBandRows; y += kSideBySide) {
      Position at[kSideBySide];
      for (int32_t row = 0; row < kSideBySide; ++row) at[row] = source_.Start(x, y + row);
      auto* address = static_cast<uint8_t*>(Address(x, y));
      auto* const last = address + (end - x) * Depth::kBytes;
      for (; address < last; address += kVectorBytes) {
#pragma GCC unroll 4
        for (int32_t row = 0; row < kSideBySide; ++row) {
          paint(address + row * stride_, at[row], y + row);
          source_.Next(at[row]);
        }
      }
    }
  }

  /// Replaces a vector of pixels of row `y` with the colours at `at`.
  void Replace(void* address, const Position& at, int32_t y) const {
    if constexpr (Source::kIsSolid) {
      depth_.Replace(address, solidRows_[y & 3]);
    } else if constexpr (Source::kIsRamp && Depth::kBytes == 4) {
      StoreLookUp(address, source_.Ramp(), source_.Indices(at));
    } else {
      if constexpr (Source::kIsRamp) {
        if (ditheredRamp_) {
          return StoreDithered(address, at, y);
        }
      }
      depth_.Replace(address, depth_.Convert(source_.At(at), y));
    }
  }

  /// The colours of a vector of pixels in a tile that is partly covered.
  Ints PartColors(const Position& at) const {
    if constexpr (Source::kIsRamp && kReadsTablesByEntry) {
      return LookUpEachEntry(source_.Ramp(), source_.Indices(at));
    } else {
      return source_.At(at);
    }
  }

  /// With `kAtSide`, some columns of the tile are not writable.
  template <bool kAtSide>
  void PaintPartial(int32_t tileX, int32_t tileY, Bytes coverage) const {
    // A lane is a group of pixels. Each is moved into the 16 bytes where its part's vector will need it.
    const Ints groups = Permute(As<Ints>(coverage), (kLaneNumbers & 3) * (kLanes / 4) + (kLaneNumbers >> 2));
    const Bytes alphas = LookUp(contrast_, As<Bytes>(groups));
    const Bytes replaced = As<Bytes>(groups == -1 ? Splat(opaque_ ? 0x01010101 : 0) : Ints{});
    auto* const tile = static_cast<uint8_t*>(Address(tileX, tileY));
    const bool writable = tileX >= left_ && tileX + TileJob::kTileWidth <= right_;
    const Position tileAt = source_.Start(tileX, tileY);

#pragma GCC unroll 4
    for (int part = 0; part < kParts; ++part) {
      const Bytes toHighBytes = As<Bytes>(((kLaneNumbers & 3) + 4 * part) * 0x01000100 + 0x00800080);
      const int32_t x = tileX + PartX(part), y = tileY + PartY(part);
      Ints alpha = As<Ints>(Pick(alphas, toHighBytes));
      if constexpr (kAtSide)
        alpha &= As<Uints>(kLaneNumbers + (x - left_)) < static_cast<uint32_t>(right_ - left_);
      // A part without coverage is skipped when its colours take a while, which is worth a branch that is
      // often mispredicted; a solid one is blended with weights of 0, which give back the old pixels. The
      // rows of a band that lie below the area are always skipped; its first row never lies there.
      if (Source::kIsSolid ? PartY(part) != 0 && y >= bottom_ : LessBits(Ints{}, alpha & 0xFFFF) == 0)
        continue;

      const Position at = tileAt + partOffsets_[part];
      const Ints replacedLanes = As<Ints>(Pick(replaced, toHighBytes));
      void* const address = tile + PartY(part) * stride_ + PartX(part) * Depth::kBytes;
      // A tile may reach past the writable columns, and past the surface, where its coverage is 0. Within
      // them a weight of 0 gives back the old pixel, which is cheaper to store than to mask out.
      const bool masked = kAtSide || (!writable && (x < left_ || x + kLanes > right_));
      // A weight of 256 in every lane gives the colours themselves, which are worth a branch unless solid.
      if (!Source::kIsSolid && !masked && opaque_ && LessBits(replacedLanes, Splat(1)) == 0) {
        Replace(address, at, y);
        continue;
      }
      const Ints colors = PartColors(at);
      const Words weights = Max(Weights(As<Words>(alpha), colors), As<Words>(replacedLanes));
      if (masked) {
        depth_.BlendWhere(address, colors, weights, y, alpha);
      } else {
        depth_.Blend(address, colors, weights, y);
      }
    }
  }

  Source source_;
  Depth depth_;
  /// The solid colour as each row of the dither has it.
  Ints solidRows_[4];
  /// From the position of a tile's first pixel to that of each part.
  Position partOffsets_[kParts];
  Words opacity_;
  ByteTable contrast_;
  uint8_t* pixels_;
  ptrdiff_t stride_;
  int32_t left_;
  int32_t right_;
  int32_t bottom_;
  int64_t tileWork_;
  bool opaque_;
  /// A texel's alpha of 255 leaves a weight as it is.
  bool opaqueTexels_ = false;
  const uint16_t* ditheredRamp_ = nullptr;  ///< Of rows of kDitheredRow entries.
};

template <typename Source, typename Depth, bool kOverhangs>
[[gnu::flatten, gnu::noinline]] void PaintEachBand(const CrossingTable& table, const TileJob& job) {
  const TilePainter<Source, Depth> painter(job);
  for (int32_t i = 0; i < table.BandCount(); ++i) {
    const int32_t y = job.area.top + i * kBandRows;
    if (!job.budget.Spend(painter.template PaintBand<kOverhangs>(table[i], y))) return;
  }
}

template <typename Source, typename Depth>
void PaintBands(const CrossingTable& table, const TileJob& job) {
  const bool overhangs = job.area.left < job.writable.left || job.area.right > job.writable.right;
  overhangs ? PaintEachBand<Source, Depth, true>(table, job)
            : PaintEachBand<Source, Depth, false>(table, job);
}

template <typename Source>
void PaintBands(const CrossingTable& table, const TileJob& job) {
  job.target.bitsPerPixel == 16 ? PaintBands<Source, Pixels16>(table, job)
                                : PaintBands<Source, Pixels32>(table, job);
}

inline bool FillTiles(const TileJob& job) {
  CrossingTable table(job);
  if (!table.Build()) return false;
  switch (job.paint.source) {
    case PaintSource::kSolid:
      PaintBands<Solid>(table, job);
      break;
    case PaintSource::kLinearGradient:
      PaintBands<LinearGradient>(table, job);
      break;
    case PaintSource::kRadialGradient:
      PaintBands<RadialGradient>(table, job);
      break;
    case PaintSource::kBitmap:
      PaintBands<Bitmap>(table, job);
      break;
    case PaintSource::kSmoothBitmap:
      PaintBands<SmoothBitmap>(table, job);
      break;
    case PaintSource::kPaletteBitmap:
      PaintBands<PaletteBitmap>(table, job);
      break;
  }
  return true;
}

}  // namespace
}  // namespace reelpane
