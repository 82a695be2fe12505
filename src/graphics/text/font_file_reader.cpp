/*
 * Parses a font file held in memory into an OutlineFont. Load runs Parse, which checks the magic
 * number and reads records until the bytes run out or something fails. All reading goes through
 * ReadBytes, which takes bytes off the front of rest_ and sets failed_ when too few are left. That
 * flag is never cleared, so one short read anywhere makes Load return null.
 */
#include "graphics/text/font_file_reader.h"

#include <bit>
#include <utility>

#include "foundation/four_cc.h"

namespace reelpane {
namespace {

constexpr FourCC kMagic = "QXFT"_cc;

// These numbers are the tags in the file, so reordering or inserting an entry changes how existing
// files are read.
enum class Record : uint32_t {
  kFaceName = 1,
  kStyle,
  kFlags,
  kWeightValue,
  kLeading,
  kAscent,
  kDescent,
  kGlyphCount,
  kGlyphs,
};

/// A point count and two advances.
constexpr size_t kEmptyGlyphBytes = 12;
/// Glyphs beyond the last character code are checked, but not kept.
constexpr uint32_t kCharacterCodes = 1 << 16;

}  // namespace

std::unique_ptr<OutlineFont> FontFileReader::Load(std::span<const uint8_t> bytes, TextView key) {
  FontFileReader reader(bytes);
  if (!reader.Parse()) return nullptr;
  reader.description_.key = key;
  return std::make_unique<OutlineFont>(reader.description_, reader.metrics_, std::move(reader.glyphs_));
}

// Each record takes at least its 8 bytes of tag and length or sets failed_, so the loop ends. The
// magic number alone parses, as a font without glyphs.
bool FontFileReader::Parse() {
  if (ReadU32LE() != kMagic) return false;
  while (!rest_.empty() && !failed_) ReadRecord();
  return !failed_;
}

// The length matters only for the face name and unknown tags. Other payloads are read by their own
// layout and must fill exactly that many bytes.
void FontFileReader::ReadRecord() {
  const auto tag = static_cast<Record>(ReadU32LE());
  const uint32_t length = ReadU32LE();
  switch (tag) {
    case Record::kFaceName: {
      const std::span<const uint8_t> name = ReadBytes(length);
      description_.faceName = std::string_view(reinterpret_cast<const char*>(name.data()), name.size());
      break;
    }
    case Record::kStyle:
      description_.style = FontStyle::FromBits(ReadU32LE());
      break;
    case Record::kFlags:
      description_.flags = ReadU32LE();
      break;
    case Record::kWeightValue:
      description_.weightValue = ReadF32();
      break;
    case Record::kLeading:
      metrics_.leading = ReadF32();
      break;
    case Record::kAscent:
      metrics_.ascent = ReadF32();
      break;
    case Record::kDescent:
      metrics_.descent = ReadF32();
      break;
    // Must come before the glyphs, which are read by this count.
    case Record::kGlyphCount:
      glyphCount_ = ReadU32LE();
      break;
    case Record::kGlyphs:
      ReadGlyphs();
      break;
    default:
      // Skips a record of an unknown kind, so it does not stop the load.
      ReadBytes(length);
  }
}

void FontFileReader::ReadGlyphs() {
  glyphs_.Clear();
  // Rejects an impossible count before any glyph is read: 1199 bytes hold at most 99 glyphs.
  // Dividing avoids the overflow that multiplying the count could cause.
  if (glyphCount_ > rest_.size() / kEmptyGlyphBytes) failed_ = true;
  for (uint32_t code = 0; code < glyphCount_ && !failed_; ++code) {
    std::unique_ptr<Glyph> glyph = ReadGlyph();
    // Codes from 65536 on are still read, which moves past their bytes, and are then dropped.
    if (!glyph || (code < kCharacterCodes && !glyphs_.Append(std::move(glyph)))) failed_ = true;
  }
}

std::unique_ptr<Glyph> FontFileReader::ReadGlyph() {
  auto glyph = std::make_unique<Glyph>();
  if (!glyph) return nullptr;
  // All flag bytes come before the points, and ReadBytes has already moved past them when the
  // first point is read. A glyph of 3 points takes 4 + 3 + 24 + 8 = 39 bytes.
  for (uint8_t flags : ReadBytes(ReadU32LE())) {
    const Point2 point = ReadPoint();
    if (failed_ || !glyph->AddPoint(point, PointFlags::FromBits(flags))) return nullptr;
  }
  glyph->SetAdvance(ReadPoint());
  glyph->Finish();
  return glyph;
}

std::span<const uint8_t> FontFileReader::ReadBytes(size_t count) {
  if (count <= rest_.size()) return std::exchange(rest_, rest_.subspan(count)).first(count);
  failed_ = true;
  return {};
}

uint32_t FontFileReader::ReadU32LE() {
  const std::span<const uint8_t> bytes = ReadBytes(4);
  // The top byte is widened to unsigned first, so that values from 128 up do not shift into the
  // sign of an int. Bytes 44, 1, 0, 0 give 300.
  return bytes.empty() ? 0 : bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24;
}

float FontFileReader::ReadF32() { return std::bit_cast<float>(ReadU32LE()); }

// Braces guarantee that x is read before y; function arguments in parentheses would have no such
// order.
Point2 FontFileReader::ReadPoint() { return {ReadF32(), ReadF32()}; }

}  // namespace reelpane
