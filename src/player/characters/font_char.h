#pragma once

#include "foundation/dyn_array.h"
#include "player/characters/shape.h"

namespace reelpane {

/// A font that a movie carries. Its name is the face's. Metrics count 1024 units to the em.
class FontChar final : public CharObject {
 public:
  static constexpr int32_t kNoGlyph = -1;
  /// From a glyph's outline to ems. It is not the metrics' 1 / 1024.
  static constexpr double kOutlineScale = 0.001;

  /// `object` as a font, or null. The class id cannot tell, because shapes share it.
  static FontChar* From(CharObject* object) { return dynamic_cast<FontChar*>(object); }

  /// Each glyph starts without an outline or an advance, and with its index as its code.
  bool SetGlyphCount(int32_t count);
  int32_t GetGlyphCount() const { return glyphs_.Count(); }

  /// All three are false for an index that has no glyph.
  bool SetGlyph(int32_t index, Shape* shape);
  bool SetCode(int32_t index, uint16_t code);
  bool SetAdvance(int32_t index, int32_t advance);

  /// Null, or kNoGlyph, where there is no such glyph.
  Shape* GetGlyph(int64_t index) const {
    return glyphs_.IsValidIndex(index) ? glyphs_[index].shape.Get() : nullptr;
  }
  int32_t GetAdvance(int32_t index) const {
    return glyphs_.IsValidIndex(index) ? glyphs_[index].advance : kNoGlyph;
  }
  Shape* GetGlyphByCode(uint16_t code) { return GetGlyph(IndexOfCode(code)); }
  /// The first glyph that has the code.
  int32_t IndexOfCode(uint16_t code);

  FourCC GetType() const override { return kShapeClass; }

  uint32_t ascent = 0;
  uint32_t descent = 0;
  uint32_t leading = 0;
  bool bold = false;
  bool italic = false;

 private:
  struct Entry {
    CountedPtr<Shape> shape;
    uint16_t code = 0;
    int32_t advance = 0;
  };

  DynArray<Entry> glyphs_;
  DynArray<int32_t> indexesByCode_;  ///< Made when a code is looked up; emptied when one changes.
};

}  // namespace reelpane
