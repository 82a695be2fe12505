/*
 * Compares pixels and whole surfaces for tests, by the largest difference in any one colour
 * channel. The public functions wrap matchers made by gMock's macros, which also word the failure
 * messages.
 */
#include "support/pixel_matchers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace reelpane {
namespace {

std::string Hex(uint32_t pixel) {
  char text[11];
  // Pads to six digits; the buffer has room for eight, so a pixel with alpha fits too.
  std::snprintf(text, sizeof text, "0x%06X", pixel);
  return text;
}

int Distance(uint32_t a, uint32_t b) {
  const auto channel = [&](int shift) {
    return std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF));
  };
  // 0xFF8000 and 0xFC8001 are 3, 0 and 1 apart, which gives 3.
  return std::max({channel(16), channel(8), channel(0)});
}

MATCHER_P2(ColorNear, rgb, tolerance,
           (negation ? "is not " : "is ") + Hex(rgb) + " within " + std::to_string(tolerance)) {
  *result_listener << "which is " << Hex(arg);
  return Distance(arg, rgb) <= tolerance;
}

MATCHER_P2(SurfaceNear, expected, tolerance, negation ? "has other pixels" : "has the expected pixels") {
  // Checked first, since the loops use one surface's size to index both.
  if (arg.Pixels().GetBounds() != expected->Pixels().GetBounds()) return false;
  for (int32_t y = 0; y < arg.Height(); ++y) {
    for (int32_t x = 0; x < arg.Width(); ++x) {
      if (arg.At(x, y) == expected->At(x, y)) continue;
      // Only with a tolerance does a difference in alpha alone pass.
      if (tolerance > 0 && Distance(arg.RgbAt(x, y), expected->RgbAt(x, y)) <= tolerance) continue;
      *result_listener << "whose pixel (" << x << ", " << y << ") is " << Hex(arg.At(x, y)) << " and not "
                       << Hex(expected->At(x, y));
      return false;
    }
  }
  return true;
}

}  // namespace

testing::Matcher<uint32_t> IsColor(uint32_t rgb, int tolerance) { return ColorNear(rgb, tolerance); }

testing::Matcher<const TestSurface&> HasPixelsOf(const TestSurface& expected, int tolerance) {
  // Passed by address, because the matcher stores copies of its parameters.
  return SurfaceNear(&expected, tolerance);
}

void PrintTo(const TestSurface& surface, std::ostream* out) {
  *out << "a surface of " << surface.Width() << " x " << surface.Height();
}

}  // namespace reelpane
