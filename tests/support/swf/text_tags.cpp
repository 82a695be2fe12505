/*
 * Encodes fonts, static text and editable fields as tags. Both font methods write glyph outlines
 * through WriteEdges and also enter the font in fonts_. DefineText looks fonts up there to turn
 * character codes into glyph indexes and advances, so a font has to be defined on the same builder
 * before the text that uses it.
 */
#include <algorithm>
#include <cmath>

#include "support/movie_builder.h"
#include "support/swf/edges.h"
#include "support/swf/tag_codes.h"

namespace reelpane {

using namespace swf;

namespace {

constexpr double kUnitsPerEm = 1024;

uint32_t ToFontUnits(double ems) { return std::lround(ems * kUnitsPerEm); }

Figure GlyphFigure(const Glyph& glyph) {
  // WriteEdges multiplies by 20 to get twips, so the scale is divided by 20 first: one em becomes
  // 51.2 and then 1024 units.
  constexpr double kScale = kUnitsPerEm / 20;
  Figure figure{.fill = Fill()};
  for (const Outline::Step& step : glyph.outline.Steps()) {
    const Point to{step.to.x * kScale, step.to.y * kScale};
    if (step.kind == Outline::Step::kMove) {
      figure.outline.MoveTo(to.x, to.y);
    } else if (step.kind == Outline::Step::kLine) {
      figure.outline.LineTo(to.x, to.y);
    } else {
      figure.outline.CurveTo(step.control.x * kScale, step.control.y * kScale, to.x, to.y);
    }
  }
  return figure;
}

/// The offset table, which may end with the offset of what follows, and the outlines.
void WriteGlyphs(Writer& out, const Font& font, bool wideOffsets, bool withEndOffset) {
  const size_t tableSize = (font.glyphs.size() + withEndOffset) * (wideOffsets ? 4 : 2);
  Writer outlines;
  auto writeOffset = [&] {
    // Offsets count from the start of the table, so they include its size. With two glyphs, narrow
    // offsets and an end offset the table has 6 bytes and the first offset is 6. Each must be
    // taken before its outline is added.
    const size_t offset = tableSize + outlines.Data().size();
    wideOffsets ? out.U32(offset) : out.U16(offset);
  };
  for (const Glyph& glyph : font.glyphs) {
    writeOffset();
    const Figure figure = GlyphFigure(glyph);
    WriteEdges(outlines, {&figure, 1});
  }
  if (withEndOffset) writeOffset();
  out.Raw(outlines.Data());
}

void WriteCodes(Writer& out, const Font& font) {
  for (const Glyph& glyph : font.glyphs) font.wide ? out.U16(glyph.code) : out.U8(glyph.code);
}

}  // namespace

MovieBuilder& MovieBuilder::DefineFont(uint16_t id, const Font& font) {
  constexpr uint8_t kHasLayout = 0x80;
  constexpr uint8_t kWideOffsetsAndCodes = 0x0C;
  Writer out;
  // The low byte holds the flags and the high byte, zero, the language code.
  out.U16(id).U16(kHasLayout | (font.wide ? kWideOffsetsAndCodes : 0));
  out.U8(font.name.size()).Text(font.name).U16(font.glyphs.size());
  // A font without glyphs leaves out the whole table, the end offset included.
  if (!font.glyphs.empty()) WriteGlyphs(out, font, font.wide, true);
  WriteCodes(out, font);
  out.U16(ToFontUnits(font.ascent)).U16(ToFontUnits(font.descent)).U16(0);
  for (const Glyph& glyph : font.glyphs) out.U16(ToFontUnits(glyph.advance));
  for (size_t i = 0; i < font.glyphs.size(); ++i) out.Rect({});
  fonts_.emplace_back(id, font);
  // The last field says that there are no kerning pairs.
  return Tag(kDefineFont2, out.U16(0));
}

MovieBuilder& MovieBuilder::DefineSimpleFont(uint16_t id, const Font& font) {
  Writer glyphs;
  // With no glyph count or end offset in this tag, a reader gets the count from the first offset:
  // 6 means three two-byte entries. Advances aren't written, but DefineText still finds them in
  // fonts_.
  WriteGlyphs(glyphs.U16(id), font, false, false);
  Writer info;
  WriteCodes(info.U16(id).U8(font.name.size()).Text(font.name).U8(font.wide), font);
  fonts_.emplace_back(id, font);
  return Tag(kDefineFont, glyphs).Tag(kDefineFontInfo, info);
}

// The first font entered under an id wins; an unknown id gives a font without glyphs.
const Font& MovieBuilder::FindFont(uint16_t id) const {
  static const Font kNoFont;
  const auto found =
      std::find_if(fonts_.begin(), fonts_.end(), [&](auto& entry) { return entry.first == id; });
  return found == fonts_.end() ? kNoFont : found->second;
}

MovieBuilder& MovieBuilder::DefineText(uint16_t id, const std::vector<TextRun>& runs, Matrix matrix) {
  constexpr int kFieldBits = 16;
  Writer out;
  out.U16(id).Rect({}).Transform(matrix).U8(kFieldBits).U8(kFieldBits);
  // There must be at least one run.
  const TextRun* styled = &runs.front();
  for (const TextRun& run : runs) {
    // A run without a font goes on with the font and height of the last run that named one.
    if (run.fontId) styled = &run;
    out.Align()
        .Bits(0b1000, 4)
        .Flag(run.fontId.has_value())
        .Flag(run.color.has_value())
        .Bits(run.pen ? 3 : 0, 2);
    if (run.fontId) out.U16(*run.fontId);
    if (run.color) out.Rgb(*run.color, true);
    if (run.pen) out.U16(ToTwips(run.pen->x)).U16(ToTwips(run.pen->y));
    if (run.fontId) out.U16(ToTwips(run.height));
    // The length has one byte, so a run holds at most 255 characters.
    out.U8(run.text.size());

    const std::vector<Glyph>& glyphs = FindFont(styled->fontId.value_or(0)).glyphs;
    for (uint8_t code : run.text) {
      const auto glyph = std::find_if(glyphs.begin(), glyphs.end(), [&](auto& g) { return g.code == code; });
      // A code the font lacks gets the index just past the last glyph and an advance of one em.
      const double advance = glyph == glyphs.end() ? 1 : glyph->advance;
      out.Bits(glyph - glyphs.begin(), kFieldBits).Bits(ToTwips(advance * styled->height), kFieldBits);
    }
  }
  return Tag(kDefineText2, out.U8(0));
}

MovieBuilder& MovieBuilder::DefineField(uint16_t id, const Field& field) {
  Writer out;
  out.U16(id).Rect(field.area);
  // These sixteen flags announce the optional values below, which must follow in the format's
  // fixed order.
  out.Flag(field.text.has_value()).Flag(field.wordWrap).Flag(false).Flag(field.password).Flag(false);
  out.Flag(field.color.has_value());
  out.Flag(false).Flag(field.fontId.has_value());
  out.Bits(0, 2).Flag(field.align.has_value()).Flag(false).Flag(field.border).Flag(false);
  out.Flag(field.html).Flag(field.useOutlines);
  if (field.fontId) out.U16(*field.fontId).U16(ToTwips(field.height));
  if (field.color) out.Rgb(*field.color, true);
  // The four zeros are the margins, the indent and the leading, which share the flag of the
  // alignment.
  if (field.align) out.U8(*field.align).U16(0).U16(0).U16(0).U16(0);
  // The variable name has no flag, so it is written even when empty.
  out.String(field.variable);
  if (field.text) out.String(*field.text);
  return Tag(kDefineEditText, out);
}

}  // namespace reelpane
