/*
 * Turns a seed into a random drawing. Draw sets the device state, makes the paint surfaces and an
 * outline, and draws that outline once. The choices all come from the one generator in random_, so
 * adding, removing or moving one changes the figures of existing seeds. A second Draw on the same
 * object goes on in the sequence and gives another figure; to repeat one, start a new object with
 * the same seed.
 */
#pragma once

#include <cmath>
#include <random>

#include "graphics/canvas.h"

namespace reelpane {

/// Draws the figure that a seed stands for: any outline, paint, clip and state.
class RandomFigure {
 public:
  explicit RandomFigure(uint32_t seed) : random_(seed) {}

  void Draw(RenderDevice& device) {
    device.SetClipRect(nullptr);
    // Left and top stay below 30, where right and bottom begin, so the rectangle is never empty.
    if (OneIn(3)) device.SetClip(Below(30), Below(30), 30 + Below(100), 30 + Below(100));
    device.SetOpacity(OneIn(2) ? 255 + Below(2) : Below(257));
    device.SetFillRule(FillRule{Below(2)});
    device.SetFillColorRGB(random_());
    device.SetStrokeColorRGB(random_());
    device.SetJoin(LineJoin{Below(3)});
    device.SetCap(LineCap{Below(3)});
    device.SetStrokeWidth(OneIn(4) ? Between(0, 0.6f) : Between(0.7f, 9));
    device.SetRenderState(RenderState::kBlendAlways, OneIn(3));
    device.SetRenderParameter(RenderParameter::kContrastBias, OneIn(4) ? Between(0.1f, 0.9f) : 0.55f);
    device.SetRenderParameter(RenderParameter::kSmoothing, OneIn(3) ? 0 : 1);

    const TestSurface palette = Noise(256, 1, 32);
    // Kinds 0 to 2 paint with a small bitmap, 0 with an 8-bit one; 3 is a linear gradient, the
    // others are radial, and 7 is always stroked.
    const uint32_t kind = Below(8);
    const TestSurface bitmap = Noise(1 + Below(12), 1 + Below(12), kind == 0 ? 8 : 32);
    device.SetPalette(palette.Pixels().Row<uint32_t>(0));
    device.SetTexture(kind < 3 ? &bitmap.Pixels() : kind < 5 ? &palette.Pixels() : nullptr);
    device.SetRenderState(kind == 3 ? RenderState::kLinearGradient : RenderState::kRadialGradient, kind >= 3);
    device.PaintIdentity();
    const float size = OneIn(8) ? Between(0, 0.02f) : Between(0.1f, 3);
    device.PaintScale(kind < 3 ? size : size / 4, kind < 3 ? size : size * 64);
    device.PaintRotateZ(Between(0, 7));
    device.PaintTranslate(Between(0, 100), Between(0, 100));

    const Path outline = MakeOutline();
    DrawAs(kind == 7 || OneIn(8) ? DrawMode::kStroke : DrawMode::kFill, outline, device);
  }

 private:
  // The limit must not be 0.
  uint32_t Below(uint32_t limit) { return random_() % limit; }
  bool OneIn(uint32_t chances) { return Below(chances) == 0; }
  float Between(float low, float high) {
    return low + (high - low) * static_cast<float>(Below(1 << 20)) / (1 << 20);
  }

  /// Random pixels, all of them opaque in half the surfaces.
  TestSurface Noise(int32_t width, int32_t height, int32_t depth) {
    TestSurface surface(width, height, {.bitsPerPixel = depth, .topDown = OneIn(2)});
    const uint32_t opaque = OneIn(2) ? 0xFF000000 : 0;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) surface.Set(x, y, random_() | opaque);
    }
    return surface;
  }

  Path MakeOutline() {
    // 60 stands twice to come up twice as often, and the last two reach far beyond the area where
    // the centres lie.
    constexpr float kRadii[] = {1.5f, 6, 25, 60, 60, 150, 3e3f, 1e7f};
    const float radius = kRadii[Below(std::size(kRadii))];
    const Point2 centre = {Between(0, 100), Between(0, 70)};
    // On a grid, edges coincide and end on sub-scanlines.
    const bool onGrid = OneIn(3);
    const auto point = [&] {
      const Point2 p = centre + Point2{Between(-1, 1), Between(-1, 1)} * radius;
      // For example, 7.3 becomes floor(3.65) * 2.125 = 6.375.
      return onGrid ? Point2{std::floor(p.x / 2) * 2.125f, std::floor(p.y / 2) * 2.125f} : p;
    };

    Path path;
    path.MoveToPoint2(point());
    for (uint32_t steps = 2 + Below(OneIn(40) ? 900 : 12); steps > 0; --steps) {
      // All three are drawn even when unused. c serves both the move and the cubic, so a curve can
      // end where it starts.
      const Point2 a = point(), b = point(), c = point();
      if (OneIn(60)) path.MoveToOpen(b.x, b.y);
      if (OneIn(10)) path.MoveToPoint2(c);
      OneIn(3) ? path.CubicToPoint2(a, b, c) : path.LineToPoint2(a);
    }
    if (OneIn(2)) path.Close();
    return path;
  }

  std::mt19937 random_;
};

}  // namespace reelpane
