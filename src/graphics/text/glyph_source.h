#pragma once

#include <cstdint>
#include <memory>

#include "graphics/text/glyph.h"
#include "platform/system_face.h"

namespace reelpane {

/// The font units to the em of every OutlineFont.
inline constexpr int32_t kOutlineEmSize = 2048;

/// In font units. The leading is the part of ascent and descent that exceeds the em.
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
  float leading = 0;
};

/// Makes glyphs of moves, lines and cubics from an installed face.
class GdiGlyphSource {
 public:
  explicit GdiGlyphSource(const SystemFace& face) : face_(face) {}

  FontMetrics GetMetrics() const;

  /// Null when out of memory. A character that the face lacks gives a glyph without points.
  std::unique_ptr<Glyph> BuildGlyph(uint16_t code) const;

 private:
  SystemFace face_;
};

}  // namespace reelpane
