#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <vector>

#include "graphics/each_pipeline.h"
#include "graphics/render_device.h"
#include "support/pixel_matchers.h"
#include "support/test_surface.h"

namespace reelpane {

inline constexpr uint32_t kWhite = 0xFFFFFFFF;

inline void DrawAs(DrawMode mode, const Path& path, RenderDevice& device) {
  if (mode == DrawMode::kFill) device.FillXYZ(path);
  if (mode == DrawMode::kStroke) device.StrokeXYZ(path);
  if (mode == DrawMode::kHairline) device.HairlineXYZ(path);
}

/// A surface with a device that draws on it in white, with the pipeline of the test (see EachPipeline).
struct Canvas : TestSurface {
  Canvas(int32_t width, int32_t height) : Canvas(width, height, Options()) {}
  Canvas(int32_t width, int32_t height, const Options& options) : TestSurface(width, height, options) {
    if (CanvasPipeline()) device.SetFillPipeline(*CanvasPipeline());
    device.SetTarget(Pixels());
    device.SetFillColorRGB(kWhite);
    device.SetStrokeColorRGB(kWhite);
  }

  void FillAll() { device.Rect(-8, -8, Width() + 8.0f, Height() + 8.0f, DrawMode::kFill); }
  void FillPolygon(std::initializer_list<Point2> points) { device.FillXY({points.begin(), points.size()}); }
  void Stroke(std::initializer_list<Point2> points) { device.StrokeXY({points.begin(), points.size()}); }
  void Hairline(std::initializer_list<Point2> points) { device.HairlineXY({points.begin(), points.size()}); }

  /// How much of the white arrived on black, from 0 to 255.
  int Level(int32_t x, int32_t y) const { return RgbAt(x, y) & 0xFF; }

  RenderDevice device;
};

}  // namespace reelpane
