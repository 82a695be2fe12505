/*
 * Packs numbers, bit fields and small records into a byte vector. Bit fields fill a byte from its
 * highest bit, with freeBits_ counting what is left in the last one, while whole numbers go low
 * byte first. Writing a whole byte drops the unused bits.
 */
#include "support/swf/writer.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace reelpane::swf {
namespace {

int32_t ToFixed(double value) { return static_cast<int32_t>(std::lround(value * 65536)); }

}  // namespace

int32_t ToTwips(double pixels) { return static_cast<int32_t>(std::lround(pixels * 20)); }

int SignedBits(std::initializer_list<int32_t> values) {
  uint32_t magnitudes = 0;
  // The complement makes the range uneven, as two's complement is: -8 counts as 7 and fits in four
  // bits, while 8 needs five. Zeros alone give one bit.
  for (int32_t value : values) magnitudes |= value < 0 ? ~value : value;
  return static_cast<int>(std::bit_width(magnitudes)) + 1;
}

Bytes Deflate(std::span<const uint8_t> bytes) {
  // The bound leaves room for the worst case; compress then sets size to the length it used.
  uLongf size = compressBound(bytes.size());
  Bytes packed(size);
  compress(packed.data(), &size, bytes.data(), bytes.size());
  packed.resize(size);
  return packed;
}

Writer& Writer::Bits(uint32_t value, int count) {
  while (count-- > 0) {
    if (freeBits_ == 0) {
      bytes_.push_back(0);
      freeBits_ = 8;
    }
    // The highest bit goes first: 5 in three bits on a new byte gives 0xA0.
    bytes_.back() |= (value >> count & 1) << --freeBits_;
  }
  return *this;
}

Writer& Writer::Align() {
  // The unused bits are already zero, so forgetting them pads the byte.
  freeBits_ = 0;
  return *this;
}

Writer& Writer::U8(uint32_t value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  return Align();
}

Writer& Writer::Raw(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return Align();
}

Writer& Writer::Text(std::string_view text) {
  return Raw({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

Writer& Writer::Rgb(Color color, bool withAlpha) {
  U8(color.rgb >> 16).U8(color.rgb >> 8).U8(color.rgb);
  return withAlpha ? U8(color.alpha) : *this;
}

Writer& Writer::SizedFields(std::initializer_list<int32_t> values) {
  const int bits = SignedBits(values);
  Bits(bits, 5);
  for (int32_t value : values) Bits(value, bits);
  return *this;
}

Writer& Writer::Rect(Area area) {
  return Align()
      .SizedFields(
          {ToTwips(area.x), ToTwips(area.x + area.width), ToTwips(area.y), ToTwips(area.y + area.height)})
      .Align();
}

Writer& Writer::Transform(const Matrix& matrix) {
  // A missing pair reads as a scale of 1 or a skew of 0.
  const bool scales = matrix.a != 1 || matrix.d != 1;
  const bool skews = matrix.b != 0 || matrix.c != 0;
  Align().Flag(scales);
  if (scales) SizedFields({ToFixed(matrix.a), ToFixed(matrix.d)});
  Flag(skews);
  if (skews) SizedFields({ToFixed(matrix.b), ToFixed(matrix.c)});
  return SizedFields({ToTwips(matrix.tx), ToTwips(matrix.ty)}).Align();
}

Writer& Writer::ColorTransform(const Tint& tint, bool withAlpha) {
  constexpr int kTermBits = 12;
  // Both groups are announced, and each term must fit in -2048 to 2047.
  Align().Flag(true).Flag(true).Bits(kTermBits, 4);
  for (const auto& terms : {tint.multiply, tint.add}) {
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) Bits(terms[i], kTermBits);
  }
  return Align();
}

}  // namespace reelpane::swf
