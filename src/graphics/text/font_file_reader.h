#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "graphics/text/outline_font.h"

namespace reelpane {

/// Reads the host's font files: the bytes "TFXQ", then records of a tag, a length and a payload, all
/// little-endian.
class FontFileReader {
 public:
  /// The font in `bytes`, known by `key`. Null when any part of the file is damaged.
  static std::unique_ptr<OutlineFont> Load(std::span<const uint8_t> bytes, TextView key);

 private:
  explicit FontFileReader(std::span<const uint8_t> bytes) : rest_(bytes) {}

  bool Parse();
  void ReadRecord();
  void ReadGlyphs();
  std::unique_ptr<Glyph> ReadGlyph();

  /// Past the end these give nothing or zero, and fail the parse.
  std::span<const uint8_t> ReadBytes(size_t count);
  uint32_t ReadU32LE();
  float ReadF32();
  Point2 ReadPoint();

  std::span<const uint8_t> rest_;
  bool failed_ = false;

  FontDescription description_;
  FontMetrics metrics_;
  uint32_t glyphCount_ = 0;
  GlyphTable glyphs_;
};

}  // namespace reelpane
