/*
 * Keeps a font's glyph table and fills it on demand. GetGlyph looks in the table first and
 * otherwise has BuildGlyph ask the source, which only fonts from FromSystemFace have. Glyphs with
 * codes above 255 count against one limit shared by all fonts, and a font gives its share back
 * when destroyed.
 */
#include "graphics/text/outline_font.h"

#include <utility>

#include "foundation/limit_report.h"
#include "foundation/numeric.h"
#include "graphics/limits.h"

namespace reelpane {
namespace {

// The sum of wideGlyphs_ over all living fonts.
constinit int32_t allWideGlyphs = 0;

// The constructor and Matches must cut names alike, or a font with a longer name would not match
// the description it was made from.
std::string_view StoredFaceName(const FontDescription& description) {
  return description.faceName.substr(0, FontDescription::kMaxFaceNameLength);
}

int32_t SystemWeight(const FontDescription& description) {
  // A weight of 0.5 asks for 500. Without the explicit bit the weight value has no say here.
  if (description.style.Has(FontStyleBit::kExplicitWeight)) return TruncToInt(description.weightValue * 1000);
  return description.style.Has(FontStyleBit::kBold) ? 700 : 400;
}

}  // namespace

OutlineFont::OutlineFont(const FontDescription& description, const FontMetrics& metrics, GlyphTable glyphs)
    : key_(description.key),
      faceName_(StoredFaceName(description)),
      style_(description.style),
      weightValue_(description.weightValue),
      flags_(description.flags),
      metrics_(metrics),
      glyphs_(std::move(glyphs)) {}

OutlineFont::~OutlineFont() { allWideGlyphs -= wideGlyphs_; }

std::unique_ptr<OutlineFont> OutlineFont::FromSystemFace(const FontDescription& description) {
  const std::optional<SystemFace> face =
      SystemFace::Open({.name = StoredFaceName(description),
                        .weight = SystemWeight(description),
                        .italic = description.style.Has(FontStyleBit::kItalic),
                        .pitchAndFamily = description.flags});
  if (!face) return nullptr;
  const GdiGlyphSource source(*face);
  auto font = std::make_unique<OutlineFont>(description, source.GetMetrics(), GlyphTable());
  font->source_ = source;
  return font;
}

const GlyphInterface* OutlineFont::GetGlyph(uint16_t code) {
  const bool built = code < glyphs_.Count() && glyphs_[code];
  return built || BuildGlyph(code) ? glyphs_[code].get() : nullptr;
}

bool OutlineFont::BuildGlyph(uint16_t code) {
  if (!source_) return false;
  const bool wide = code > UINT8_MAX;
  if (wide && allWideGlyphs == kMaxWideGlyphs) {
    ReportLimit("glyphs");
    return false;
  }
  // The table reaches only as far as the highest code asked for; slots skipped on the way stay
  // null.
  if (code >= glyphs_.Count() && !glyphs_.SetSize(code + 1)) return false;
  glyphs_[code] = source_->BuildGlyph(code);
  if (!glyphs_[code]) return false;
  // Counted only after success, so a failed build uses up none of the limit and is tried again at
  // the next request.
  wideGlyphs_ += wide;
  allWideGlyphs += wide;
  return true;
}

bool OutlineFont::Matches(const FontDescription& description) const {
  return !description.faceName.IsNull() && style_ == description.style &&
         weightValue_ == description.weightValue && flags_ == description.flags &&
         faceName_ == StoredFaceName(description) && key_ == description.key;
}

bool OutlineFont::SwapContents(OutlineFont& other) {
  if (!MatchesFont(other)) return false;
  std::swap(metrics_, other.metrics_);
  std::swap(source_, other.source_);
  // The share must move with the table it counts, so that each destructor subtracts what its own
  // glyphs added. The shared total stays the same.
  std::swap(wideGlyphs_, other.wideGlyphs_);
  glyphs_.Swap(other.glyphs_);
  return true;
}

}  // namespace reelpane
