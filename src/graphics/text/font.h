#pragma once

#include <cstdint>
#include <span>

#include "foundation/flags.h"
#include "foundation/geometry.h"
#include "graphics/path.h"

namespace reelpane {

enum class FontStyleBit : uint32_t {
  kBold = 1,
  kItalic = 2,
  kExplicitWeight = 4,  ///< The weight value, times 1000, chooses the system face's weight.
};
using FontStyle = Flags<FontStyleBit>;

struct GlyphMaskEntry;

/// What the layout needs of one character.
class GlyphInterface {
 public:
  virtual ~GlyphInterface() = default;

  /// How far the pen moves, in font units.
  virtual Point2 GetAdvance() const = 0;

  /// The outline in ems, y downward from the baseline. Empty for a glyph that draws nothing.
  virtual std::span<const Point2> GetPoints() const { return {}; }
  virtual std::span<const PointFlags> GetFlags() const { return {}; }
  size_t GetPointCount() const { return GetPoints().size(); }
};

/// What the layout needs of a font. Metrics are in font units, EmSize of them to the em.
class FontInterface {
 public:
  virtual ~FontInterface() = default;

  virtual float EmSize() const = 0;
  virtual bool IsValid() const = 0;

  /// Null when the font has none. The glyph is only borrowed until the next call.
  virtual const GlyphInterface* GetGlyph(uint16_t code) = 0;
  /// No font keeps rasterised glyphs: text is always drawn from outlines.
  const GlyphMaskEntry* GetGlyphMask(uint16_t /*code*/, int32_t /*pixelSize*/, Point2 /*pen*/) {
    return nullptr;
  }

  /// Both are distances from the baseline, and so positive.
  virtual float Ascent() const = 0;
  virtual float Descent() const = 0;

  virtual FontStyle Style() const { return {}; }
  /// The installed face that was asked for; null for a font that has none.
  virtual const char* SystemFaceName() const { return nullptr; }
};

}  // namespace reelpane
