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
  /// The clip must lie within the target.
  LineRenderer(const PixelBuffer& target, const IntRect& clip, const HairlineStyle& style,
               PaintBudget& budget);

  void DrawLine2D(Point2 from, Point2 to) const;

 private:
  const PixelBuffer& target_;
  IntRect clip_;
  HairlineStyle style_;
  PaintBudget& budget_;
};

}  // namespace reelpane
