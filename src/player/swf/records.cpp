#include "player/swf/records.h"

namespace reelpane {
namespace {

/// A five-bit width, then two signed fields of that width.
Point2 ReadPair(SwfStream& stream, float unit) {
  const int bits = stream.ReadUBits(5);
  const float x = stream.ReadSBits(bits);
  const float y = stream.ReadSBits(bits);
  return Point2{x, y} * unit;
}

}  // namespace

Matrix34 ReadMatrix(SwfStream& stream) {
  constexpr float kFixedUnit = 1.0f / 65536;
  stream.Align();
  const Point2 scale = stream.ReadFlag() ? ReadPair(stream, kFixedUnit) : Point2{1, 1};
  const Point2 skew = stream.ReadFlag() ? ReadPair(stream, kFixedUnit) : Point2{0, 0};
  const Point2 offset = ReadPair(stream, 1);
  return Matrix34::Affine2D(scale.x, skew.x, skew.y, scale.y, offset.x, offset.y);
}

ColorTransform ReadColorTransform(SwfStream& stream, bool withAlpha) {
  using Channel = ColorTransform::Channel;
  stream.Align();
  const bool hasAddends = stream.ReadFlag();
  const bool hasMultipliers = stream.ReadFlag();
  const int bits = stream.ReadUBits(4);

  ColorTransform transform;
  auto readTerms = [&](int32_t Channel::*term) {
    for (Channel* channel : {&transform.red, &transform.green, &transform.blue}) {
      channel->*term = stream.ReadSBits(bits);
    }
    if (withAlpha) transform.alpha.*term = stream.ReadSBits(bits);
  };
  if (hasMultipliers) readTerms(&Channel::multiplier);
  if (hasAddends) readTerms(&Channel::addend);
  return transform;
}

uint32_t ReadColor(SwfStream& stream, bool withAlpha) {
  uint32_t rgb = 0;
  for (int i = 0; i < 3; ++i) rgb = rgb << 8 | stream.ReadU8();
  const uint32_t alpha = withAlpha ? stream.ReadU8() : 255;
  return alpha << 24 | rgb;
}

}  // namespace reelpane
