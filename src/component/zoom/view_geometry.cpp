/*
 * Rectangle arithmetic that relates a viewport to the content shown in it. ComputeViewRect turns a
 * pose into the area the viewport covers, KeepInside may shift that area, Intersect cuts it to the
 * content, and MapBetween carries the result back to viewport pixels; FitViewToContent runs this
 * chain. A zoom or an extent of zero makes the divisions yield infinity or NaN, which the callers
 * have to filter.
 */
#include "component/zoom/view_geometry.h"

#include <algorithm>

#include "foundation/numeric.h"

namespace reelpane {
namespace {

/// Keeps a coordinate that should be whole from being floored to the pixel before.
constexpr float kMappingBias = 0.00001f;

void KeepInside(float& low, float& high, float boundLow, float boundHigh) {
  const auto move = [&](float distance) {
    low += distance;
    high += distance;
  };
  if (low < boundLow) move(boundLow - low);
  if (high > boundHigh) move(boundHigh - high);
  // Still being too low here means that the range is longer than the bounds. For 0..10 in 2..8 the
  // moves give 2..12, then -2..8, and half of the remaining 4 centres it at 0..10.
  if (low < boundLow) move((boundLow - low) / 2);
}

}  // namespace

FloatRect ToFloatRect(const IntRect& rect) {
  return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
          static_cast<float>(rect.bottom)};
}

Point2 CentreOf(const FloatRect& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

IntRect Round(const FloatRect& rect) {
  // For coordinates from 0 up, adding a half before truncating gives the nearest pixel: 2.4
  // becomes 2 and 2.5 becomes 3.
  return {TruncToInt(rect.left + 0.5), TruncToInt(rect.top + 0.5), TruncToInt(rect.right + 0.5),
          TruncToInt(rect.bottom + 0.5)};
}

IntRect RoundOut(const FloatRect& rect) {
  return {FloorToInt(rect.left), FloorToInt(rect.top), CeilToInt(rect.right), CeilToInt(rect.bottom)};
}

FloatRect Intersect(const FloatRect& a, const FloatRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

FloatRect MapBetween(const FloatRect& from, const FloatRect& to, const FloatRect& rect) {
  const float scaleX = to.Width() / from.Width();
  const float scaleY = to.Height() / from.Height();
  const auto mapX = [&](float x) { return (x - from.left) * scaleX + to.left + kMappingBias; };
  const auto mapY = [&](float y) { return (y - from.top) * scaleY + to.top + kMappingBias; };
  return {mapX(rect.left), mapY(rect.top), mapX(rect.right), mapY(rect.bottom)};
}

FloatRect KeepInside(FloatRect rect, const FloatRect& bounds) {
  KeepInside(rect.left, rect.right, bounds.left, bounds.right);
  KeepInside(rect.top, rect.bottom, bounds.top, bounds.bottom);
  return rect;
}

FloatRect ComputeViewRect(const FloatRect& viewport, const FloatRect& content, ViewPose pose) {
  const float width = viewport.Width() / pose.zoom;
  const float height = viewport.Height() / pose.zoom;
  // The pose's point lands in the middle: content 0..200, u 0.5, zoom 2 and a viewport 100 wide
  // give a width of 50 and a left edge of 75.
  const float left = content.left + content.Width() * pose.u - width / 2;
  const float top = content.top + content.Height() * pose.v - height / 2;
  return {left, top, left + width, top + height};
}

VisiblePart FitViewToContent(const FloatRect& viewport, const FloatRect& content, ViewPose pose,
                             bool keepInside) {
  FloatRect view = ComputeViewRect(viewport, content, pose);
  if (keepInside) view = KeepInside(view, content);
  const FloatRect seen = Intersect(content, view);
  return {seen, MapBetween(view, viewport, seen)};
}

}  // namespace reelpane
