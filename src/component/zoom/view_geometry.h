#pragma once

#include "foundation/geometry.h"
#include "foundation/int_rect.h"

namespace reelpane {

/// Which part of the content is shown, and how large.
struct ViewPose {
  /// The point at the centre of the viewport, as fractions of the content's size from its top left corner.
  float u = 0.5f;
  float v = 0.5f;
  /// Viewport pixels for one unit of the content.
  float zoom = 1;

  friend constexpr bool operator==(const ViewPose&, const ViewPose&) = default;
};

/// A part of the content, and where in the viewport it appears.
struct VisiblePart {
  FloatRect content;
  FloatRect viewport;
};

FloatRect ToFloatRect(const IntRect& rect);
Point2 CentreOf(const FloatRect& rect);

/// To the nearest pixel, and to the smallest rectangle of whole pixels that covers `rect`.
IntRect Round(const FloatRect& rect);
IntRect RoundOut(const FloatRect& rect);

/// The common part, which may be inside out.
FloatRect Intersect(const FloatRect& a, const FloatRect& b);

/// Where `rect` lands when `from` is stretched onto `to`.
FloatRect MapBetween(const FloatRect& from, const FloatRect& to, const FloatRect& rect);

/// `rect` moved into `bounds`, or centred on an axis where it is the larger.
FloatRect KeepInside(FloatRect rect, const FloatRect& bounds);

/// What the viewport shows at `pose`, in the content's units.
FloatRect ComputeViewRect(const FloatRect& viewport, const FloatRect& content, ViewPose pose);

/// What is seen of the content at `pose`; with `keepInside`, after the view has been moved onto the content.
VisiblePart FitViewToContent(const FloatRect& viewport, const FloatRect& content, ViewPose pose,
                             bool keepInside);

}  // namespace reelpane
