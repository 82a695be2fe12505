#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/dyn_array.h"
#include "foundation/matrix34.h"
#include "player/characters/bitmap.h"
#include "player/core/ref_counted.h"
#include "player/render/color_transform.h"
#include "player/render/counted_path.h"

namespace reelpane {

enum class PaintKind : uint32_t {
  kNone,
  kSolid,
  kLinearGradient,
  kRadialGradient,
  kTiledBitmap,
  kClippedBitmap,  ///< Drawn as kTiledBitmap is.
  kDeviceBitmap,   ///< One texel to each device pixel, whatever the shape's transform.
};

/// The value `ratio` of the way from `start` to `end`.
constexpr double Interpolate(double start, double end, float ratio) { return start + (end - start) * ratio; }

class ObjectPool;

/// Where shapes and their paint styles live, one pool for both: a shape and the styles made with it lie
/// side by side, and a walk that draws or lets go of thousands of shapes finds each with its styles on one
/// page.
ObjectPool& DrawingPool();

/// An outline, and how it is filled and stroked. Colours are 0x00RRGGBB, alphas 0 to 255.
class PaintStyle final : public RefCounted {
 public:
  static constexpr uint32_t kMaxStops = 8;
  static constexpr int kRampSize = 256;

  PaintStyle();
  ~PaintStyle() override;
  /// From DrawingPool.
  static void* operator new(size_t size);
  static void operator delete(void* style, size_t size);

  bool IsGradient() const {
    return fillKind == PaintKind::kLinearGradient || fillKind == PaintKind::kRadialGradient;
  }

  /// `path`, made when there is none yet.
  Path& EnsurePath();
  bool HasOutline() const { return path && !path->IsEmpty(); }
  /// The bounds that the path knows, grown by the line. There must be a path.
  Box GetOutlineBounds() const;

  /// Rebuilds `ramp` and `translucent` from the stops, seen through `transform` when one is given.
  /// Without stops the ramp stays as it is.
  void BuildGradientRamp(const ColorTransform* transform = nullptr);
  /// The same for the stops that lie `ratio` of the way from those of `start` to those of `end`.
  void BuildGradientRamp(const PaintStyle& start, const PaintStyle& end, float ratio,
                         const ColorTransform* transform);

  /// `ramp`, which must have been built, with `transform` applied. The latest result is remembered.
  const uint32_t* GetTransformedRamp(const ColorTransform& transform);

  CountedPtr<CountedPath> path;

  bool hasLine = false;
  float lineWidth = 0;  ///< Half the width, in the path's units; 0 is a hairline.
  uint32_t lineColor = 0;
  uint32_t lineAlpha = 255;

  PaintKind fillKind = PaintKind::kNone;
  uint32_t fillColor = 0;
  uint32_t fillAlpha = 255;
  Matrix34 paintMatrix;  ///< From the ramp's or the bitmap's pixels to the path's units.
  CountedPtr<Bitmap> bitmap;

  uint32_t stopCount = 0;
  std::array<uint32_t, kMaxStops> stopPositions{};  ///< Indexes into the ramp, ascending.
  std::array<uint32_t, kMaxStops> stopColors{};
  std::array<uint8_t, kMaxStops> stopAlphas{};
  DynArray<uint32_t> ramp;  ///< 0xAARRGGBB, not premultiplied; empty until it is built.
  bool translucent = false;

 private:
  struct TransformedRamp;

  std::unique_ptr<TransformedRamp> transformedRamp_;
};

}  // namespace reelpane
