#include "foundation/int_rect.h"

namespace reelpane {
namespace {

/// Unsigned, so that neither an extent nor the product of two can overflow.
struct Extent {
  uint64_t width;
  uint64_t height;
};

uint64_t Distance(int32_t from, int32_t to) { return static_cast<uint64_t>(int64_t{to} - from); }

Extent ExtentOf(const IntRect& rect) {
  return {Distance(rect.left, rect.right), Distance(rect.top, rect.bottom)};
}

/// Clips `rect` and draws in the edges of `partner` in proportion. False when nothing is left of `rect`.
bool ClipTogether(const IntRect& bounds, IntRect& rect, Extent extent, IntRect& partner,
                  Extent partnerExtent) {
  IntRect clipped;
  if (!rect.Intersect(bounds, &clipped)) return false;
  auto across = [&](int32_t from, int32_t to) {
    return Distance(from, to) * partnerExtent.width / extent.width;
  };
  auto down = [&](int32_t from, int32_t to) {
    return Distance(from, to) * partnerExtent.height / extent.height;
  };
  partner = {static_cast<int32_t>(partner.left + across(rect.left, clipped.left)),
             static_cast<int32_t>(partner.top + down(rect.top, clipped.top)),
             static_cast<int32_t>(partner.right - across(clipped.right, rect.right)),
             static_cast<int32_t>(partner.bottom - down(clipped.bottom, rect.bottom))};
  rect = clipped;
  return true;
}

}  // namespace

bool ClipBlitRects(const IntRect& boundsA, const IntRect& boundsB, IntRect& a, IntRect& b) {
  if (b.IsEmpty()) return false;
  const Extent extentA = ExtentOf(a);
  const Extent extentB = ExtentOf(b);
  return ClipTogether(boundsA, a, extentA, b, extentB) && ClipTogether(boundsB, b, extentB, a, extentA) &&
         !a.Intersection(boundsA).IsEmpty();
}

}  // namespace reelpane
