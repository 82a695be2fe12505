#pragma once

#include "graphics/fill/simd/vectors.h"

// The twins of the sources in span_painter.cpp. Start gives where a vector of pixels from column `x` lies in
// the texture, Next moves that to the vector on its right, Offset gives how far it moves for a step of some
// columns and rows, and At gives their colours, safe for any pixel. kWork is the paint work for a tile.

namespace reelpane {
namespace {

/// The low 32 bits of a texture coordinate.
class LaneAxis {
 public:
  explicit LaneAxis(const TextureAxis& axis)
      : origin_(Step(axis.origin, axis.perColumn, kLaneNumbers)),
        perColumn_(axis.perColumn),
        perRow_(axis.perRow) {}

  /// With all its fraction.
  Uints At(int32_t x, int32_t y) const { return As<Uints>(origin_) + (perColumn_ * x + perRow_ * y); }
  /// From a vector of pixels to the next one to its right.
  uint32_t PerVector() const { return perColumn_ * kLanes; }
  uint32_t Offset(int32_t columns, int32_t rows) const { return perColumn_ * columns + perRow_ * rows; }

  /// With `bits` bits of fraction.
  static Ints Coarse(Uints coordinate, int bits) {
    return As<Ints>(coordinate) >> (TextureAxis::kFractionBits - bits);
  }

 private:
  Ints origin_;
  uint32_t perColumn_;
  uint32_t perRow_;
};

/// Where a vector of pixels lies in the texture.
struct Position {
  Position operator+(const Position& offset) const { return {u + offset.u, v + offset.v}; }

  Uints u;
  Uints v;
};

struct Solid {
  static constexpr int kWork = 10;
  static constexpr bool kHasAlpha = false;
  static constexpr bool kIsSolid = true;
  static constexpr bool kIsRamp = false;

  explicit Solid(const Paint& paint) : color(Splat(paint.color)) {}
  Position Start(int32_t, int32_t) const { return {Uints{}, Uints{}}; }
  void Next(Position&) const {}
  Position Offset(int32_t, int32_t) const { return {Uints{}, Uints{}}; }
  Ints At(const Position&) const { return color; }

  Ints color;
};

struct Textured {
  static constexpr bool kHasAlpha = true;
  static constexpr bool kIsSolid = false;
  static constexpr bool kIsRamp = false;

  explicit Textured(const Paint& paint)
      : u(paint.mapping.u),
        v(paint.mapping.v),
        texels(paint.texture->firstRow),
        stride(paint.texture->stride),
        width(paint.texture->width),
        height(paint.texture->height) {}

  Position Start(int32_t x, int32_t y) const { return {u.At(x, y), v.At(x, y)}; }
  void Next(Position& at) const {
    at.u += u.PerVector();
    at.v += v.PerVector();
  }
  Position Offset(int32_t columns, int32_t rows) const {
    return {Uints{} + u.Offset(columns, rows), Uints{} + v.Offset(columns, rows)};
  }

  const uint32_t* Ramp() const { return reinterpret_cast<const uint32_t*>(texels); }

  /// The position in a repeating bitmap, with 8 bits of fraction.
  Ints Column(const Position& at) const { return (LaneAxis::Coarse(at.u, 16) & 0xFFFF) * width >> 8; }
  Ints Row(const Position& at) const { return (LaneAxis::Coarse(at.v, 16) & 0xFFFF) * height >> 8; }

  LaneAxis u;
  LaneAxis v;
  const uint8_t* texels;
  int32_t stride;
  int32_t width;
  int32_t height;
};

/// A gradient's colours are those of its ramp at Indices.
struct LinearGradient : Textured {
  static constexpr int kWork = 20;
  static constexpr bool kIsRamp = true;

  explicit LinearGradient(const Paint& paint) : Textured(paint) {}
  Ints Indices(const Position& at) const { return Clamp(LaneAxis::Coarse(at.u, 8), 0, 255); }
  Ints At(const Position& at) const { return LookUp(Ramp(), Indices(at)); }
};

struct RadialGradient : Textured {
  static constexpr int kWork = 30;
  static constexpr bool kIsRamp = true;

  explicit RadialGradient(const Paint& paint) : Textured(paint) {}
  Ints Indices(const Position& at) const {
    // Floats are exact as far as the ramp reaches.
    const Floats across = ToFloats(LaneAxis::Coarse(at.u, 8)), down = ToFloats(LaneAxis::Coarse(at.v, 8));
    return Min(__builtin_convertvector(Sqrt(across * across + down * down), Ints), Splat(255));
  }
  Ints At(const Position& at) const { return LookUp(Ramp(), Indices(at)); }
};

struct Bitmap : Textured {
  static constexpr int kWork = 60;

  explicit Bitmap(const Paint& paint) : Textured(paint) {}
  Ints At(const Position& at) const {
    return Gather(texels, (Row(at) >> 8) * stride + (Column(at) >> 8) * 4);
  }
};

struct PaletteBitmap : Textured {
  static constexpr int kWork = 70;

  explicit PaletteBitmap(const Paint& paint) : Textured(paint), palette(paint.palette) {}
  Ints At(const Position& at) const {
    const Ints column = Column(at) >> 8;
    const Ints four = Gather(texels, (Row(at) >> 8) * stride + (column & ~3));
    return LookUp(palette, four >> (column & 3) * 8 & 0xFF);
  }

  const uint32_t* palette;
};

struct SmoothBitmap : Textured {
  static constexpr int kWork = 100;

  explicit SmoothBitmap(const Paint& paint) : Textured(paint) {}
  Ints At(const Position& at) const {
    // The last texel of a row has no neighbour, and is taken as all the way from the one before it.
    const Ints column = Min(Column(at), Splat((width - 1) << 8));
    const Ints left = Min(column >> 8, Splat(width - 2));
    const Words across = InBothHalves(column - (left << 8));
    const Ints row = Row(at);
    const Ints offset = (row >> 8) * stride + left * 4;

    const IntsPair upper = GatherPairs(texels, offset);
    const IntsPair lower = GatherPairs(texels, row >> 8 < height - 1 ? offset + stride : offset);
    return BlendPixels(BlendPixels(upper.first, upper.second, across),
                       BlendPixels(lower.first, lower.second, across), InBothHalves(row & 0xFF));
  }
};

}  // namespace
}  // namespace reelpane
