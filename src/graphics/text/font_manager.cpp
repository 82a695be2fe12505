/*
 * Finds fonts by description, creating them from system faces when needed, and keeps one shared
 * manager alive while it has users. A lookup tries the known fonts, then a new system face, then
 * the fallback if the caller allows it. The manager owns the fonts, so callers must not delete the
 * pointers they get.
 */
#include "graphics/text/font_manager.h"

#include <algorithm>
#include <new>
#include <utility>

#include "foundation/limit_report.h"
#include "graphics/limits.h"

namespace reelpane {
namespace {

constexpr FontDescription kFallback = {.faceName = "Times New Roman", .weightValue = 0.4f};

constinit FontManager* shared = nullptr;
constinit uint32_t userCount = 0;

}  // namespace

bool FontManager::AcquireShared() {
  // A failed allocation still counts as a use. Later calls then return false until the count is
  // back at zero and a new attempt is made.
  if (userCount++ == 0) shared = new (std::nothrow) FontManager;
  return shared != nullptr;
}

void FontManager::ReleaseShared() {
  // Surplus releases are ignored. The pointer is cleared before the delete, so Instance gives null
  // while the fonts are being destroyed.
  if (userCount > 0 && --userCount == 0) delete std::exchange(shared, nullptr);
}

FontManager* FontManager::Instance() { return shared; }

OutlineFont* FontManager::FindFontShared(TextView faceName, FontStyle style, float weightValue,
                                         uint32_t flags, bool allowFallback) {
  // The use taken here is not given back on return, so the font returned stays alive.
  if (userCount == 0) AcquireShared();
  return shared ? shared->FindOrCreateFont(faceName, style, weightValue, flags, allowFallback) : nullptr;
}

OutlineFont* FontManager::FindOrCreateFont(TextView faceName, FontStyle style, float weightValue,
                                           uint32_t flags, bool allowFallback, TextView key) {
  const FontDescription wanted{key, faceName.IsNull() ? "" : faceName, style, weightValue, flags};
  if (OutlineFont* known = FindFont(wanted)) return known;
  // The limit is tested after the search, so known fonts are still found when the table is full.
  if (fonts_.Count() >= kMaxFonts) {
    ReportLimit("fonts");
  } else if (OutlineFont* created = AddSystemFont(wanted)) {
    return created;
  }
  if (!allowFallback) return nullptr;
  // Searched for first, so that repeated misses share one fallback font.
  OutlineFont* const fallback = FindFont(kFallback);
  return fallback ? fallback : AddSystemFont(kFallback);
}

OutlineFont* FontManager::AddSystemFont(const FontDescription& description) {
  std::unique_ptr<OutlineFont> font = OutlineFont::FromSystemFace(description);
  // A face without a glyph for 'a' is dropped. The result is fetched from the table because
  // ownership has moved there.
  return font && font->GetGlyph('a') && AddFont(std::move(font)) ? fonts_.Last().get() : nullptr;
}

OutlineFont* FontManager::FindFont(const FontDescription& description) const {
  const auto found =
      std::ranges::find_if(fonts_, [&](const auto& font) { return font->Matches(description); });
  return found == fonts_.end() ? nullptr : found->get();
}

// System fonts do not count, even if they were created with this key.
bool FontManager::HasFontNamed(TextView key) const {
  return std::ranges::any_of(
      fonts_, [&](const auto& font) { return !font->IsSystemFont() && font->Description().key == key; });
}

}  // namespace reelpane
