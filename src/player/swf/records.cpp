/*
 * Decodes matrices, colour transforms and colours in stored order, the first two as bit fields
 * that start on a byte boundary and leave absent parts at their defaults, the last as whole bytes.
 */
#include "player/swf/records.h"

namespace reelpane {
namespace {

/// A five-bit width, then two signed fields of that width.
[[gnu::always_inline]] inline Point2 ReadPair(SwfStream::BitRun& fields, float unit) {
  const int bits = fields.ReadUBits(5);
  const float x = fields.ReadSBits(bits);
  const float y = fields.ReadSBits(bits);
  return Point2{x, y} * unit;
}

}  // namespace

Matrix34 ReadMatrix(SwfStream& stream) {
  constexpr float kFixedUnit = 1.0f / 65536;
  stream.Align();
  SwfStream::BitRun fields(stream);
  // A raw 32768 becomes 0.5 here, while the offset below is read with a unit of 1 and stays
  // unscaled.
  const Point2 scale = fields.ReadFlag() ? ReadPair(fields, kFixedUnit) : Point2{1, 1};
  const Point2 skew = fields.ReadFlag() ? ReadPair(fields, kFixedUnit) : Point2{0, 0};
  const Point2 offset = ReadPair(fields, 1);
  return Matrix34::Affine2D(scale.x, skew.x, skew.y, scale.y, offset.x, offset.y);
}

ColorTransform ReadColorTransform(SwfStream& stream, bool withAlpha) {
  using Channel = ColorTransform::Channel;
  stream.Align();
  SwfStream::BitRun fields(stream);
  const bool hasAddends = fields.ReadFlag();
  const bool hasMultipliers = fields.ReadFlag();
  const int bits = fields.ReadUBits(4);

  ColorTransform transform;
  auto readTerms = [&](int32_t Channel::*term) {
    for (Channel* channel : {&transform.red, &transform.green, &transform.blue}) {
      channel->*term = fields.ReadSBits(bits);
    }
    if (withAlpha) transform.alpha.*term = fields.ReadSBits(bits);
  };
  // The addend flag comes first, but the multiplier terms are stored before the addends, so
  // swapping these calls would exchange their values.
  if (hasMultipliers) readTerms(&Channel::multiplier);
  if (hasAddends) readTerms(&Channel::addend);
  return transform;
}

uint32_t ReadColor(SwfStream& stream, bool withAlpha) {
  uint32_t rgb = 0;
  // Red ends up highest: bytes 0x12, 0x34, 0x56 without alpha give 0xFF123456.
  for (int i = 0; i < 3; ++i) rgb = rgb << 8 | stream.ReadU8();
  const uint32_t alpha = withAlpha ? stream.ReadU8() : 255;
  return alpha << 24 | rgb;
}

}  // namespace reelpane
