#pragma once

#include "graphics/text/text_style.h"
#include "player/characters/font_char.h"

namespace reelpane {

/// Lets the text layout use a movie's font, for one drawing. The glyphs are shapes, drawn by the driver.
class FontCharAdapter final : public GlyphProvider, public FontInterface {
 public:
  /// Both are borrowed. Without a font the adapter is not valid, and so nothing is drawn.
  FontCharAdapter(FontChar* font, RenderDriver& driver) : font_(font), driver_(driver) {}

  void DrawGlyph(RenderDevice& device, DrawMode mode, uint16_t code) override;
  FontInterface* GetFont() override { return this; }

  float EmSize() const override { return 1024; }
  bool IsValid() const override { return font_ != nullptr; }
  const GlyphInterface* GetGlyph(uint16_t code) override;
  float Ascent() const override;
  float Descent() const override { return EmSize() - Ascent(); }

 private:
  struct AdvanceGlyph final : GlyphInterface {
    Point2 GetAdvance() const override { return advance; }

    Point2 advance;
  };

  FontChar* font_;
  RenderDriver& driver_;
  AdvanceGlyph glyph_;
};

}  // namespace reelpane
