#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/geometry.h"
#include "foundation/matrix34.h"
#include "graphics/text/text_style.h"

namespace reelpane {

/// One pass of the pen over a text, on behalf of TextStyle. It draws when the style has a device, and
/// ends early when the style's budget is spent.
class TextLayout {
 public:
  /// `font` is the one that the text begins in.
  TextLayout(TextStyle& style, FontInterface& font, std::string_view text, const Matrix34& matrix,
             DrawMode mode, const TextFormat& format);

  /// The bounds of the characters, from the top of the first line to the descent of the last.
  Box Run();

 private:
  /// A character that has been read, and the bytes from which to which.
  struct Place {
    uint16_t code = 0;
    size_t start = 0;
    size_t end = 0;
  };

  /// In ems, as all widths here.
  struct Line {
    float wordsWidth = 0;
    int32_t gaps = 0;
    size_t end = 0;
    bool endsParagraph = false;
  };

  struct Word {
    float width = 0;
    bool fits = true;
  };

  Place ReadAt(size_t position);
  const GlyphInterface* GlyphOf(uint16_t code);
  Point2 AdvanceOf(uint16_t code, const GlyphInterface* glyph) const;

  /// Measures and aligns the line, and answers its first character that is not blank.
  Place BeginLine(Place first);
  Line MeasureLine(Place first);
  /// Moves `place` past the word, or to the character with which it would reach `room`.
  Word MeasureWord(Place& place, float room);
  bool IsLineBreakAt(size_t position);
  bool ReachesLineEnd(Place place) const { return lineEnd_ && place.end >= *lineEnd_; }

  void PlaceCharacter(Place place);
  void AdvanceLine();
  void MoveLineTo(Point3 origin);
  void ExtendTextBounds(float x, float y);

  TextStyle& style_;
  RenderDevice* const device_;
  PaintBudget& budget_;
  const std::string_view text_;
  const DrawMode mode_;
  const TextFormat format_;

  const float emsPerUnit_;
  const float descent_;
  /// The width of a gap between words.
  const float referenceAdvance_;
  const float wrapWidth_;
  /// Lines below it cannot show.
  const float yLimit_;

  /// Its translation is where the current line begins; origin_ is the same before alignment.
  Matrix34 matrix_;
  Point3 origin_;
  float pen_ = 0;
  /// Known for aligned lines only.
  std::optional<size_t> lineEnd_;
  float justifiedSpace_;
  Box bounds_;
};

}  // namespace reelpane
