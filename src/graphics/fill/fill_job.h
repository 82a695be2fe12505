#pragma once

#include <cstdint>

#include "foundation/int_rect.h"
#include "foundation/pixel_buffer.h"
#include "graphics/draw_style.h"
#include "graphics/fill/contrast_table.h"
#include "graphics/fill/texture_mapping.h"
#include "graphics/paint_budget.h"

namespace reelpane {

enum class PaintSource : uint8_t {
  kSolid,
  kLinearGradient,
  kRadialGradient,
  kBitmap,
  kSmoothBitmap,
  kPaletteBitmap
};

/// The colours that a polygon is filled with. Pixels are painted in aligned groups of four: an opaque paint
/// replaces a group that is wholly covered, and any other pixel is blended.
struct Paint {
  static constexpr int kGroupSize = 4;

  bool IsOpaque() const { return opacity >= kOpaque - 1 && !blendAlways; }

  // Small members first: each fill makes a paint, which is quickest to set up when it packs tightly.
  PaintSource source = PaintSource::kSolid;
  bool blendAlways = false;
  uint32_t color = 0;  ///< 0xFFRRGGBB, for kSolid.
  uint32_t opacity = kOpaque;
  int missWork = 0;  ///< Paint work for each pixel, for texels that are not in the cache.

  // For the other sources. The texture is not empty, and a gradient's ramp is its top row.
  const PixelBuffer* texture = nullptr;
  const uint32_t* palette = nullptr;
  TextureMapping mapping;
};

/// Everything about a fill but its edges.
struct FillJob {
  /// Horizontal positions are fixed point with this many bits of fraction.
  static constexpr int kXFractionBits = 12;
  /// Heights are rounded to this many bits of fraction before they are sampled.
  static constexpr int kYFractionBits = 5;
  static constexpr int kMaxSubsampleShift = 3;

  /// The pixels by which an edge can stray sideways. Its slope is rounded, by up to half a step for each
  /// sub-scanline of the clip.
  static constexpr int32_t Stray(const IntRect& clip, int subsampleShift) {
    return 1 + (clip.Height() >> (kXFractionBits + 1 - subsampleShift));
  }

  /// The pixels whose coverage decides the writable ones: their whole groups, and a column before those,
  /// so that no span seems to start where it was only cut.
  constexpr IntRect Sampled() const {
    constexpr int32_t kGroup = Paint::kGroupSize;
    return clip.Intersection({(writable.left & -kGroup) - 1, writable.top,
                              (writable.right + kGroup - 1) & -kGroup, writable.bottom});
  }

  const PixelBuffer& target;
  IntRect clip;        ///< Cuts edges and spans. Within the target.
  IntRect writable;    ///< The part of the clip that is painted; not empty. It changes no pixel's value.
  int subsampleShift;  ///< A row is sampled on 1, 2, 4 or 8 sub-scanlines.
  FillRule rule;
  const Paint& paint;
  const ContrastTable& contrast;
  PaintBudget& budget;
};

}  // namespace reelpane
