#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "foundation/int_rect.h"
#include "foundation/pixel_buffer.h"
#include "graphics/draw_style.h"
#include "graphics/paint_budget.h"

namespace reelpane {

struct HairlineStyle {
  uint32_t color = 0xFF000000;
  uint32_t opacity = kOpaque;
  bool antialias = true;
  /// Bit i leaves out the steps whose row or column is i modulo 32.
  uint32_t stipple = 0;
  PixelCallback callback = nullptr;
};

/// Draws lines one pixel wide into a 16- or 32-bit target, and nothing into any other.
class LineRenderer {
 public:
  /// No pixel of a line is further than this outside the bounds of its ends.
  static constexpr int32_t kReach = 2;

  /// Lines are cut to `clip`, which lies within the target, and their pixels to `writable`, within that.
  LineRenderer(const PixelBuffer& target, const IntRect& clip, const IntRect& writable,
               const HairlineStyle& style, PaintBudget& budget);

  void DrawLine2D(Point2 from, Point2 to) const;

 private:
  const PixelBuffer& target_;
  IntRect clip_;
  IntRect writable_;
  HairlineStyle style_;
  PaintBudget& budget_;
};

}  // namespace reelpane
