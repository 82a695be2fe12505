#include "player/display/keyframe_track.h"

#include "foundation/numeric.h"

namespace reelpane {

float BlendKeys(float from, float to, double fraction) {
  return static_cast<float>(from + (to - from) * fraction);
}

Matrix34 BlendKeys(const Matrix34& from, const Matrix34& to, double fraction) {
  const Point3 start = from.Translation();
  const Point3 end = to.Translation();
  Matrix34 blend = from;
  blend.SetRow(3, {BlendKeys(start.x, end.x, fraction), BlendKeys(start.y, end.y, fraction),
                   BlendKeys(start.z, end.z, fraction)});
  return blend;
}

ColorTransform BlendKeys(const ColorTransform& from, const ColorTransform& to, double fraction) {
  using Channel = ColorTransform::Channel;
  const auto term = [&](double start, double end) { return TruncToInt(start + (end - start) * fraction); };
  const auto channel = [&](Channel start, Channel end) {
    return Channel{term(start.multiplier, end.multiplier), term(start.addend, end.addend)};
  };
  return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue),
          channel(from.alpha, to.alpha)};
}

}  // namespace reelpane
