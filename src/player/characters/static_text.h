#pragma once

#include <optional>

#include "foundation/dyn_array.h"
#include "foundation/matrix34.h"
#include "player/characters/font_char.h"

namespace reelpane {

/// A run of glyphs. Whatever it does not set carries over from the record before it.
struct TextRecord {
  struct Glyph {
    uint32_t index = 0;
    int32_t advance = 0;  ///< In twips.
  };

  CountedPtr<FontChar> font;
  float heightFactor = 1;         ///< From the font's outlines to twips; goes with `font`.
  std::optional<uint32_t> color;  ///< 0xAARRGGBB.
  std::optional<int32_t> x;
  std::optional<int32_t> y;
  DynArray<Glyph> glyphs;
};

/// Text whose glyphs were chosen and placed when the movie was made. It cannot be hit.
class StaticText final : public CharObject {
 public:
  static constexpr FourCC kClassId = kStaticTextClass;

  void SetMatrix(const Matrix34& matrix) { matrix_ = matrix; }
  bool AddRecord(TextRecord record) { return records_.Append(std::move(record)); }
  /// To be called after the last record: trims the memory and computes the bounds.
  void Compact();

  bool GetBounds(Box& bounds) override;
  void Render(RenderDriver& driver, const Matrix34& matrix) override;
  FourCC GetType() const override { return kClassId; }

 private:
  class Pen;

  void ComputeBounds();

  DynArray<TextRecord> records_;
  Matrix34 matrix_;
  Box bounds_;
};

}  // namespace reelpane
