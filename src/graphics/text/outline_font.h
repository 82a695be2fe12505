#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/dyn_array.h"
#include "foundation/string.h"
#include "graphics/text/font.h"
#include "graphics/text/glyph.h"
#include "graphics/text/glyph_source.h"

namespace reelpane {

/// What fonts are asked for, and told apart, by.
struct FontDescription {
  static constexpr size_t kMaxFaceNameLength = 31;

  /// The location of the font file, or empty.
  TextView key;
  /// Only its first kMaxFaceNameLength characters count; their case does.
  TextView faceName;
  FontStyle style;
  /// Compared as it is, so that 400 and 0.4 name different fonts.
  float weightValue = 0;
  /// The pitch and family; see FaceRequest.
  uint32_t flags = 0;
};

/// Indexed by character code; null where there is no glyph, or none yet.
using GlyphTable = DynArray<std::unique_ptr<Glyph>>;

/// A font whose glyphs come from a font file all at once, or from an installed face as they are needed.
class OutlineFont final : public FontInterface {
 public:
  /// A font that has all its glyphs.
  OutlineFont(const FontDescription& description, const FontMetrics& metrics, GlyphTable glyphs);
  ~OutlineFont() override;

  /// A face that is not installed gets a substitute. Null when there is none at all.
  static std::unique_ptr<OutlineFont> FromSystemFace(const FontDescription& description);

  float EmSize() const override { return kOutlineEmSize; }
  bool IsValid() const override { return true; }
  const GlyphInterface* GetGlyph(uint16_t code) override;
  float Ascent() const override { return metrics_.ascent; }
  float Descent() const override { return metrics_.descent; }
  FontStyle Style() const override { return style_; }
  const char* SystemFaceName() const override { return IsSystemFont() ? faceName_.Text() : nullptr; }

  float Leading() const { return metrics_.leading; }
  bool IsSystemFont() const { return source_.has_value(); }

  /// Its texts are borrowed from the font.
  FontDescription Description() const { return {key_, faceName_, style_, weightValue_, flags_}; }
  void SetKey(TextView key) { key_.Assign(key); }

  /// A null face name matches nothing.
  bool Matches(const FontDescription& description) const;
  bool MatchesFont(const OutlineFont& other) const { return Matches(other.Description()); }

  /// Exchanges glyphs and metrics with a matching font, so that text which points at this object shows a
  /// newly read file. False when the two do not match.
  bool SwapContents(OutlineFont& other);

 private:
  bool BuildGlyph(uint16_t code);

  String key_;
  String faceName_;
  FontStyle style_;
  float weightValue_;
  uint32_t flags_;

  FontMetrics metrics_;
  GlyphTable glyphs_;
  std::optional<GdiGlyphSource> source_;
  /// This font's share of kMaxWideGlyphs.
  int32_t wideGlyphs_ = 0;
};

}  // namespace reelpane
