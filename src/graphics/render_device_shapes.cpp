/*
 * Builds rectangles, rounded rectangles and ellipses as closed outlines in the device's path, then
 * fills, strokes or hairlines that path. A shape passes the same mode to BeginShape, which readies
 * the path, and to DrawPath, which draws it. The integer and centred forms only convert their
 * arguments and call the float forms.
 */
#include "graphics/render_device.h"

namespace reelpane {
namespace {

/// How far the control points of a quarter circle lie from its ends, in radii.
constexpr float kCircleConstant = 0.5523f;

// Magnitudes above 16777216 may lose their low bits, as a float holds 24 bits of precision.
FloatRect ToFloats(const IntRect& rect) {
  return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
          static_cast<float>(rect.bottom)};
}

}  // namespace

// With kPathOnly the shape is added to what the path already holds, so several shapes can be
// gathered and drawn together.
Path& RenderDevice::BeginShape(DrawMode mode) {
  if (mode != DrawMode::kPathOnly) path_.Clear();
  return path_;
}

// True for each mode listed here, even if nothing gets drawn: the drawing calls return no result.
bool RenderDevice::DrawPath(DrawMode mode) {
  switch (mode) {
    case DrawMode::kFill:
      FillXYZ(path_);
      return true;
    case DrawMode::kStroke:
      StrokeXYZ(path_);
      return true;
    case DrawMode::kHairline:
      HairlineXYZ(path_);
      return true;
    case DrawMode::kPathOnly:
      return true;
  }
  return false;
}

bool RenderDevice::Rect(float x0, float y0, float x1, float y1, DrawMode mode) {
  Path& path = BeginShape(mode);
  path.MoveTo(x0, y0);
  path.LineTo(x1, y0);
  path.LineTo(x1, y1);
  path.LineTo(x0, y1);
  path.Close();
  return DrawPath(mode);
}

bool RenderDevice::RoundRect(float x0, float y0, float x1, float y1, float radius, DrawMode mode) {
  // With x0 = 0, x1 = 100 and a radius of 10, the top edge runs from 10 to 90 and the corner's
  // first control point lies at 95.523.
  const float reach = radius * kCircleConstant;
  const float left = x0 + radius, top = y0 + radius, right = x1 - radius, bottom = y1 - radius;
  Path& path = BeginShape(mode);
  // Starts after the top edge and goes clockwise on screen, as Rect and Ellipse do when x0 < x1
  // and y0 < y1.
  path.MoveTo(right, y0);
  path.CubicTo(right + reach, y0, x1, top - reach, x1, top);
  path.LineTo(x1, bottom);
  path.CubicTo(x1, bottom + reach, right + reach, y1, right, y1);
  path.LineTo(left, y1);
  path.CubicTo(left - reach, y1, x0, bottom + reach, x0, bottom);
  path.LineTo(x0, top);
  path.CubicTo(x0, top - reach, left - reach, y0, left, y0);
  path.LineTo(right, y0);
  path.Close();
  return DrawPath(mode);
}

bool RenderDevice::Ellipse(float x0, float y0, float x1, float y1, DrawMode mode) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // From 10 to 50 the centre is 30, rx is 20 and kx is 11.046. Swapped corners make a radius
  // negative, which gives the same ellipse from mirrored points.
  const float rx = cx - x0, ry = cy - y0;
  const float kx = rx * kCircleConstant, ky = ry * kCircleConstant;
  Path& path = BeginShape(mode);
  path.MoveTo(cx, cy - ry);
  path.CubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  path.CubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  path.CubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  path.CubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  path.Close();
  return DrawPath(mode);
}

bool RenderDevice::Rect(const IntRect& rect, DrawMode mode) {
  const FloatRect r = ToFloats(rect);
  return Rect(r.left, r.top, r.right, r.bottom, mode);
}

bool RenderDevice::RoundRect(const IntRect& rect, float radius, DrawMode mode) {
  const FloatRect r = ToFloats(rect);
  return RoundRect(r.left, r.top, r.right, r.bottom, radius, mode);
}

bool RenderDevice::Ellipse(const IntRect& rect, DrawMode mode) {
  const FloatRect r = ToFloats(rect);
  return Ellipse(r.left, r.top, r.right, r.bottom, mode);
}

bool RenderDevice::EllipseCentred(float cx, float cy, float rx, float ry, DrawMode mode) {
  return Ellipse(cx - rx, cy - ry, cx + rx, cy + ry, mode);
}

}  // namespace reelpane
