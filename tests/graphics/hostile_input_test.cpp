/*
 * Draws thousands of random figures with random device settings and checks that the painted area
 * ends exactly at the clip. The fixed seed makes the generator deliver the same numbers in each
 * run, and nothing is cleared between rounds, so a single stray pixel in any round shows in the
 * final bounds.
 */
#include <bit>
#include <random>

#include "graphics/canvas.h"

namespace reelpane {
namespace {

class HostileInput : public EachPipeline {};

// Most of what this can catch needs the sanitizers.
TEST_P(HostileInput, NoNumbersOrFlagsReachOutsideTheClip) {
  constexpr IntRect kClip = {3, 2, 21, 13};
  std::mt19937 random(1);
  const auto number = [&] {
    const auto bits = static_cast<uint32_t>(random());
    // One number in eight is a raw bit pattern, which can be NaN, infinite or huge. The others run
    // from -8 to 31.9 and so reach past each side of the 24 by 16 surface.
    return random() % 8 == 0 ? std::bit_cast<float>(bits) : static_cast<float>(bits % 400) / 10 - 8;
  };
  const TestSurface bitmap(3, 2, {.fill = kWhite}), ramp(256, 1, {.fill = kWhite});

  for (int32_t depth : {8, 16, 32}) {
    Canvas canvas(24, 16, {.bitsPerPixel = depth});
    RenderDevice& device = canvas.device;
    device.SetClip(kClip);
    for (int round = 0; round < 5000; ++round) {
      device.Budget().Renew();
      device.SetAntialias(round % 2 ? 4 : random() % 9);
      device.SetStrokeWidth(number() / 4);
      device.SetJoin(LineJoin(random() % 3));
      device.SetCap(LineCap(random() % 3));
      device.SetSnapX(random() % 4 == 0);
      device.SetTexture(round % 3 == 0 ? nullptr : round % 3 == 1 ? &bitmap.Pixels() : &ramp.Pixels());
      device.SetRenderState(random() % 2 ? RenderState::kLinearGradient : RenderState::kRadialGradient,
                            random() % 2);
      device.SetRenderParameter(RenderParameter::kSmoothing, number());
      device.SetRenderParameter(RenderParameter::kContrastBias, number());
      device.SetPaintMatrix(Matrix34::Affine2D(number(), number(), number(), number(), number(), number()));

      Path path;
      device.ClearPath();
      for (int count = random() % 9; count > 0; --count) {
        // Half of the rounds use arbitrary flag bits, including curves that lack points. The
        // others form a proper polyline, so that real painting happens too.
        path.AddPoint({number(), number(), 1}, round % 4 < 2    ? PointFlags::FromBits(random() % 64)
                                               : path.IsEmpty() ? PointFlag::kMove
                                                                : PointFlag::kLine);
        if (round % 7 == 0) device.AddWidth(number());
      }
      path.Compact();
      DrawAs(DrawMode(random() % 3), path, device);
    }
    // Equality also demands that painting reached all four sides of the clip; a device that drew
    // nothing would fail.
    EXPECT_EQ(canvas.PaintedBounds(), kClip) << depth;
  }
}

INSTANTIATE_ON_EACH_PIPELINE(HostileInput);

}  // namespace
}  // namespace reelpane
