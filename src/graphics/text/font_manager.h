#pragma once

#include <cstdint>
#include <memory>

#include "foundation/dyn_array.h"
#include "graphics/text/outline_font.h"

namespace reelpane {

/// Owns every OutlineFont. A font lives as long as the manager, so whoever points at one holds a use of it.
/// All calls come from the host's thread.
class FontManager {
 public:
  /// One use of the shared manager, for the life of its owner.
  class Use {
   public:
    Use() { AcquireShared(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() { ReleaseShared(); }
  };

  /// The shared manager exists from the first use until the last is given back.
  static bool AcquireShared();
  static void ReleaseShared();
  /// Null while nobody uses it.
  static FontManager* Instance();

  /// FindOrCreateFont on the shared manager, without a key. When nobody uses the manager yet, this takes
  /// a use that is never given back.
  static OutlineFont* FindFontShared(TextView faceName, FontStyle style, float weightValue, uint32_t flags,
                                     bool allowFallback);

  /// A font already known, else one from the installed faces, else, when allowed, "Times New Roman".
  OutlineFont* FindOrCreateFont(TextView faceName, FontStyle style, float weightValue, uint32_t flags,
                                bool allowFallback, TextView key = {});

  /// The first font that matches, or null.
  OutlineFont* FindFont(const FontDescription& description) const;
  bool AddFont(std::unique_ptr<OutlineFont> font) { return font && fonts_.Append(std::move(font)); }

  /// Whether a font file has been read under `key`.
  bool HasFontNamed(TextView key) const;

 private:
  OutlineFont* AddSystemFont(const FontDescription& description);

  DynArray<std::unique_ptr<OutlineFont>> fonts_;
};

}  // namespace reelpane
