/*
 * Presents a movie font to the text layout, measuring in font units and drawing each glyph as a
 * shape at the device's current matrix.
 */
#include "player/characters/font_char_adapter.h"

#include "graphics/render_device.h"

namespace reelpane {
namespace {

bool IsLineBreak(uint16_t code) { return code == '\n' || code == '\r'; }

}  // namespace

void FontCharAdapter::DrawGlyph(RenderDevice& device, DrawMode, uint16_t code) {
  Shape* shape = IsLineBreak(code) ? nullptr : font_->GetGlyphByCode(code);
  if (!shape) return;
  const Matrix34 pen = device.GetMatrix();
  Matrix34 matrix = pen;
  matrix.Scale(FontChar::kOutlineScale, FontChar::kOutlineScale, 1);
  // The glyph shrinks about the pen, so the pen's place is put back.
  matrix.SetRow(3, pen.Translation());
  shape->Render(driver_, matrix);
  device.SetMatrix(pen);
}

// The result is one shared object, overwritten by the next call.
const GlyphInterface* FontCharAdapter::GetGlyph(uint16_t code) {
  if (IsLineBreak(code)) {
    glyph_.advance = {0, static_cast<float>(font_->leading)};
    return &glyph_;
  }
  const int32_t index = font_->IndexOfCode(code);
  if (index == FontChar::kNoGlyph) return nullptr;
  glyph_.advance = {static_cast<float>(font_->GetAdvance(index)), 0};
  return &glyph_;
}

float FontCharAdapter::Ascent() const {
  // Shares out the em in proportion: ascent 800 and descent 200 give 1024 * 800 / 1000 = 819.2.
  const uint32_t height = font_->ascent + font_->descent;
  return height == 0 ? EmSize() : EmSize() * font_->ascent / height;
}

}  // namespace reelpane
