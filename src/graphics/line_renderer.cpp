#include "graphics/line_renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/numeric.h"
#include "graphics/pixel.h"

namespace reelpane {
namespace {

constexpr int64_t kLineWork = 40;
constexpr int64_t kStepWork = 8;

/// Coverage runs from 0 to kFull; a line's opacity stops at kMaxOpacity.
constexpr uint32_t kFull = 256;
constexpr uint32_t kMaxOpacity = 255;

/// 16 bits of fraction.
using Fixed = int64_t;
constexpr Fixed kOne = 1 << 16;
Fixed ToFixed(double value) { return TruncTo<Fixed>(std::rint(value * kOne)); }
constexpr int32_t Floor(Fixed value) { return static_cast<int32_t>(value >> 16); }
/// How much of its pixel lies before and after `value`, on a scale of 2 to the power `bits`.
constexpr uint32_t Before(Fixed value, int bits) { return (value & (kOne - 1)) >> (16 - bits); }
constexpr uint32_t After(Fixed value, int bits) { return (kOne - (value & (kOne - 1))) >> (16 - bits); }

struct End {
  double x;
  double y;
};

/// Cuts a line off one pixel outside `clip`, and may exchange its ends. False when nothing is left.
bool ClipLine2D(End& a, End& b, const IntRect& clip) {
  enum Side { kRight = 1, kLeft = 2, kAbove = 4, kBelow = 8 };
  constexpr int kMaxCuts = 8;
  const double left = clip.left - 1, top = clip.top - 1, right = clip.right + 1, bottom = clip.bottom + 1;
  const auto sides = [&](End p) {
    return (p.x > right ? kRight : p.x < left ? kLeft : 0) | (p.y > bottom ? kBelow : p.y < top ? kAbove : 0);
  };

  for (int cut = 0; cut < kMaxCuts; ++cut) {
    if ((sides(a) | sides(b)) == 0) return true;
    if ((sides(a) & sides(b)) != 0) return false;
    if (sides(a) == 0) std::swap(a, b);
    if (sides(a) & (kLeft | kRight)) {
      const double x = sides(a) & kLeft ? left : right;
      a = {x, b.y + (x - b.x) * (a.y - b.y) / (a.x - b.x)};
    } else {
      const double y = sides(a) & kAbove ? top : bottom;
      a = {b.x + (y - b.y) * (a.x - b.x) / (a.y - b.y), y};
    }
  }
  return false;
}

// Brushes set a pixel outright, or move it towards the line's colour by a coverage.

struct Brush32 {
  void Set(int32_t x, int32_t y) const { target.Row<uint32_t>(y)[x] = style.color; }
  void Blend(int32_t x, int32_t y, uint32_t coverage) const {
    uint32_t& pixel = target.Row<uint32_t>(y)[x];
    pixel = BlendPixel(pixel, style.color, coverage * style.opacity >> 8);
  }

  const PixelBuffer& target;
  HairlineStyle style;
};

struct Brush16 {
  void Set(int32_t x, int32_t y) const { target.Row<uint16_t>(y)[x] = color; }
  void Blend(int32_t x, int32_t y, uint32_t coverage) const {
    uint16_t& pixel = target.Row<uint16_t>(y)[x];
    pixel = format.Blend16(pixel, color, (style.opacity >> 3) * (coverage >> 3) >> 5);
  }

  const PixelBuffer& target;
  HairlineStyle style;
  Pixel16 format = {};
  uint16_t color = format.FromRgb(style.color);
};

/// Lets the style's callback choose the colour of each pixel. It sees a 16-bit colour as 5-5-5.
struct CallbackBrush {
  void Set(int32_t x, int32_t y) const { Blend(x, y, kFull - 1); }
  void Blend(int32_t x, int32_t y, uint32_t coverage) const {
    const uint32_t alpha = coverage * style.opacity >> 8;
    if (target.bitsPerPixel == 32) {
      uint32_t& pixel = target.Row<uint32_t>(y)[x];
      pixel = Pixel::BlendArgb(style.callback(style.color, pixel), pixel, alpha);
      return;
    }
    const uint32_t rgb555 =
        (style.color >> 9 & 0x7C00) | (style.color >> 6 & 0x3E0) | (style.color >> 3 & 0x1F);
    uint16_t& pixel = target.Row<uint16_t>(y)[x];
    const auto color = static_cast<uint16_t>(style.callback(rgb555, pixel));
    pixel = alpha == kMaxOpacity ? color : Pixel16().Blend16(pixel, color, alpha >> 3);
  }

  const PixelBuffer& target;
  HairlineStyle style;
};

/// A line seen so that it is steep: it takes one step for each whole y, and x changes by at most one.
struct SteepLine {
  SteepLine(End a, End b) {
    if (a.y > b.y) std::swap(a, b);
    const double dx = b.x - a.x, dy = b.y - a.y;
    startX = ToFixed(a.x);
    startY = ToFixed(a.y);
    endY = ToFixed(b.y);
    slope = ToFixed(dx / dy);
    halfWidth = ToFixed(std::max(0.5 * std::sqrt(dx * dx + dy * dy) / dy, 0.5));
    startOffset = ToFixed((Floor(startY) + 1 - a.y) * (dx / dy) + a.x);
  }

  Fixed startX;
  Fixed startY;
  Fixed endY;
  Fixed slope;
  Fixed halfWidth;    ///< Of a line one pixel thick, measured along x.
  Fixed startOffset;  ///< The x at the far edge of the first step.
};

/// Samples the line's two sides at a quarter and three quarters of step `y`, which touches up to three
/// pixels.
template <typename Plot>
void DrawSmoothStep(const SteepLine& line, int32_t y, Plot plot) {
  const Fixed late = line.startOffset + line.slope * (y - Floor(line.startY)) - line.slope / 4;
  const Fixed early = late - line.slope / 2;
  const Fixed outerLeft = std::min(early, late) - line.halfWidth;
  const Fixed innerLeft = std::max(early, late) - line.halfWidth;
  const Fixed innerRight = std::min(early, late) + line.halfWidth;
  const Fixed outerRight = std::max(early, late) + line.halfWidth;

  const auto cover = [&](int32_t x, uint32_t coverage) {
    if (y == Floor(line.startY)) coverage = coverage * After(line.startY, 8) >> 8;
    if (y == Floor(line.endY)) coverage = coverage * Before(line.endY, 8) >> 8;
    plot(x, coverage);
  };
  const int32_t left = Floor(outerLeft), right = Floor(outerRight);
  if (right == left + 1) {
    cover(left, After(outerLeft, 7) + After(innerLeft, 7));
    cover(right, Before(outerRight, 7) + Before(innerRight, 7));
  } else {
    cover(left, After(outerLeft, 7));
    cover(left + 1, static_cast<uint32_t>(std::min<Fixed>((innerRight - innerLeft) >> 8, kFull)));
    cover(right, Before(outerRight, 7));
  }
}

/// With `kTransposed`, the line and the clip have their axes exchanged.
template <bool kTransposed, typename Brush>
void DrawSteps(const SteepLine& line, const IntRect& clip, const Brush& brush) {
  const int32_t last = std::min(Floor(line.endY), clip.bottom - 1);
  for (int32_t y = std::max(Floor(line.startY), clip.top); y <= last; ++y) {
    if (brush.style.stipple >> (y & 31) & 1) continue;
    const auto isVisible = [&](int32_t x) { return x >= clip.left && x < clip.right; };
    const auto blend = [&](int32_t x, uint32_t coverage) {
      if (isVisible(x)) brush.Blend(kTransposed ? y : x, kTransposed ? x : y, coverage);
    };

    if (brush.style.antialias) {
      DrawSmoothStep(line, y, blend);
      continue;
    }
    const int32_t x = Floor(line.startX + line.slope * (y - Floor(line.startY)));
    if (brush.style.opacity < kMaxOpacity) {
      blend(x, kFull);
    } else if (isVisible(x)) {
      brush.Set(kTransposed ? y : x, kTransposed ? x : y);
    }
  }
}

template <typename Brush>
void DrawClipped(End a, End b, const IntRect& clip, const Brush& brush) {
  if (std::abs(b.x - a.x) > std::abs(b.y - a.y)) {
    DrawSteps<true>(SteepLine({a.y, a.x}, {b.y, b.x}), {clip.top, clip.left, clip.bottom, clip.right}, brush);
  } else if (a.y != b.y) {
    DrawSteps<false>(SteepLine(a, b), clip, brush);
  }
}

}  // namespace

LineRenderer::LineRenderer(const PixelBuffer& target, const IntRect& clip, const IntRect& writable,
                           const HairlineStyle& style, PaintBudget& budget)
    : target_(target), clip_(clip), writable_(writable), style_(style), budget_(budget) {
  style_.opacity = std::min(style.opacity, kMaxOpacity);
}

void LineRenderer::DrawLine2D(Point2 from, Point2 to) const {
  if (target_.bitsPerPixel != 16 && target_.bitsPerPixel != 32) return;
  End a = {from.x, from.y}, b = {to.x, to.y};
  if (!budget_.Spend(kLineWork) || !std::isfinite(a.x + a.y + b.x + b.y) || !ClipLine2D(a, b, clip_)) return;
  if (!budget_.Spend(kStepWork * TruncToInt(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))))) return;

  if (style_.callback) {
    DrawClipped(a, b, writable_, CallbackBrush{target_, style_});
  } else if (target_.bitsPerPixel == 32) {
    DrawClipped(a, b, writable_, Brush32{target_, style_});
  } else {
    DrawClipped(a, b, writable_, Brush16{target_, style_});
  }
}

}  // namespace reelpane
