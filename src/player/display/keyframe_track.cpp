#include "player/display/keyframe_track.h"

#include "foundation/numeric.h"

namespace reelpane {

float BlendKeys(float from, float to, double fraction) {
  return static_cast<float>(from + (to - from) * fraction);
}

PlaneMatrix BlendKeys(const PlaneMatrix& from, const PlaneMatrix& to, double fraction) {
  PlaneMatrix blend = from;
  blend.tx = BlendKeys(from.tx, to.tx, fraction);
  blend.ty = BlendKeys(from.ty, to.ty, fraction);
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

/// A blend lies between its ends, so it fits as they do.
PackedColorTransform BlendKeys(const PackedColorTransform& from, const PackedColorTransform& to,
                               double fraction) {
  return PackedColorTransform::Of(BlendKeys(from.Expand(), to.Expand(), fraction));
}

}  // namespace reelpane
