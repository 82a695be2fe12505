#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "support/swf/figures.h"

namespace reelpane::swf {

int32_t ToTwips(double pixels);

/// The width of the narrowest signed bit field that holds each of `values`.
int SignedBits(std::initializer_list<int32_t> values);

Bytes Deflate(std::span<const uint8_t> bytes);

/// Writes the format's numbers, bit fields and common records. Anything but a bit field starts a new byte.
class Writer {
 public:
  Writer& Bits(uint32_t value, int count);
  Writer& Flag(bool on) { return Bits(on, 1); }
  Writer& Align();

  Writer& U8(uint32_t value);
  Writer& U16(uint32_t value) { return U8(value).U8(value >> 8); }
  Writer& U32(uint32_t value) { return U16(value).U16(value >> 16); }
  Writer& Raw(std::span<const uint8_t> bytes);
  Writer& Text(std::string_view text);
  Writer& String(std::string_view text) { return Text(text).U8(0); }

  Writer& Rgb(Color color, bool withAlpha);
  Writer& Rect(Area area);
  Writer& Transform(const Matrix& matrix);
  Writer& ColorTransform(const Tint& tint, bool withAlpha);

  const Bytes& Data() const { return bytes_; }

 private:
  /// A five-bit width, then each value in that width.
  Writer& SizedFields(std::initializer_list<int32_t> values);

  Bytes bytes_;
  int freeBits_ = 0;
};

}  // namespace reelpane::swf
