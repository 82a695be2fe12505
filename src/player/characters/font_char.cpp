/*
 * Stores a movie font's glyphs by index and finds them by character code, through a list of
 * indexes sorted by code. The first lookup builds that list, and a change to the codes or the
 * glyph count empties it, so that no lookup uses an old order.
 */
#include "player/characters/font_char.h"

#include <algorithm>
#include <numeric>

namespace reelpane {

bool FontChar::SetGlyphCount(int32_t count) {
  if (!glyphs_.SetSize(count)) return false;
  for (int32_t i = 0; i < count; ++i) glyphs_[i].code = static_cast<uint16_t>(i);
  indexesByCode_.Clear();
  return true;
}

bool FontChar::SetGlyph(int32_t index, Shape* shape) {
  if (!glyphs_.IsValidIndex(index)) return false;
  glyphs_[index].shape = shape;
  return true;
}

bool FontChar::SetCode(int32_t index, uint16_t code) {
  if (!glyphs_.IsValidIndex(index)) return false;
  glyphs_[index].code = code;
  indexesByCode_.Clear();
  return true;
}

bool FontChar::SetAdvance(int32_t index, int32_t advance) {
  if (!glyphs_.IsValidIndex(index)) return false;
  glyphs_[index].advance = advance;
  return true;
}

int32_t FontChar::IndexOfCode(uint16_t code) {
  auto& indexes = indexesByCode_;
  if (indexes.IsEmpty() && indexes.SetSize(glyphs_.Count())) {
    std::iota(indexes.begin(), indexes.end(), 0);
    // Stable, so glyphs that share a code stay in index order and the search lands on the lowest:
    // codes 65, 66, 65 sort as indexes 0, 2, 1, and 65 finds 0.
    std::stable_sort(indexes.begin(), indexes.end(),
                     [&](int32_t a, int32_t b) { return glyphs_[a].code < glyphs_[b].code; });
  }
  const int32_t* found =
      std::partition_point(indexes.begin(), indexes.end(), [&](int32_t i) { return glyphs_[i].code < code; });
  return found != indexes.end() && glyphs_[*found].code == code ? *found : kNoGlyph;
}

}  // namespace reelpane
