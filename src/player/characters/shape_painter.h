#pragma once

#include "foundation/matrix34.h"
#include "player/characters/paint_style.h"

namespace reelpane {

class RenderDevice;
class RenderDriver;

/// Makes the ramp of `style`, seen through `transform` unless that is null, the device's texture.
/// False when there is nothing to paint with.
bool SetUpGradient(RenderDevice& device, PaintStyle& style, const ColorTransform* transform);

/// Follows each textured fill. The device only borrows the texture, and would go on blending plain colours
/// as it did the texture's, so that a pixel would depend on what was drawn elsewhere.
void ClearPaint(RenderDevice& device);

/// Whether the centre of a hit test's probe was painted, which it then no longer is.
bool TakeProbePixel(RenderDevice& device);

/// Draws the styles of one shape or morph shape: in colour, as the coverage of a mask, or into the probe
/// of a hit test, whichever the driver is set up for.
class ShapePainter {
 public:
  ShapePainter(CharObject& shape, RenderDriver& driver, const Matrix34& matrix);

  /// Asked before each style. False without a device, once its budget is spent, or when the user breaks in.
  bool MayContinue();

  /// `style` must have an outline. A base style keeps the driver's colour.
  void Paint(PaintStyle& style, bool isBaseStyle);

 private:
  void Fill(PaintStyle& style, bool isBaseStyle);
  bool SetUpFill(PaintStyle& style);
  bool SetUpBitmap(const PaintStyle& style);
  void Stroke(const PaintStyle& style, bool isBaseStyle);

  CharObject& shape_;
  RenderDriver& driver_;
  RenderDevice* device_;
  Doc* doc_;
  Matrix34 matrix_;
  bool isMorph_;
  bool coverageOnly_;
};

/// What a shape's bounds are before anything with an area has been drawn in it.
inline constexpr Box kBoundsOfEmptyShape = {{-10, -10, -10}, {10, 10, 10}};

}  // namespace reelpane
