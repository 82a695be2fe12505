/*
 * Builds a font file in memory through chained calls that append to one byte vector, which Load
 * then parses; the order of the calls is the order in the file.
 */
#pragma once

#include <bit>
#include <string_view>
#include <vector>

#include "graphics/text/font_file_reader.h"

namespace reelpane {

/// Writes one of the host's font files.
class FontFile {
 public:
  FontFile& Word(uint32_t value) {
    // Lowest byte first: 0x0102 is stored as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
    return *this;
  }
  FontFile& Float(float value) { return Word(std::bit_cast<uint32_t>(value)); }
  FontFile& Text(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  // Writes only the header. The default length is the size of one Word, such as the count in
  // Glyphs.
  FontFile& Record(uint32_t tag, uint32_t length = 4) { return Word(tag).Word(length); }
  FontFile& Name(std::string_view name) { return Record(1, name.size()).Text(name); }
  /// The glyph records follow.
  FontFile& Glyphs(uint32_t count) { return Record(8).Word(count).Record(9); }
  FontFile& BlankGlyph(float advance) { return Word(0).Float(advance).Float(0); }
  FontFile& LineGlyph() {
    return Word(2).Text("\x01\x12").Float(0).Float(0).Float(1).Float(-1).Float(900).Float(5);
  }

  // Parses the bytes as they stand, so a test can alter them first.
  std::unique_ptr<OutlineFont> Load() const { return FontFileReader::Load(bytes, "fonts/a"); }

  std::vector<uint8_t> bytes = {'T', 'F', 'X', 'Q'};
};

}  // namespace reelpane
