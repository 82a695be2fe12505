#pragma once

#include <optional>

#include "foundation/matrix34.h"
#include "player/core/character_dictionary.h"
#include "player/render/color_transform.h"

namespace reelpane {

/// The states of a button, with the bits that a movie file gives them.
enum class ButtonState : uint8_t { kUp = 0x1, kOver = 0x2, kDown = 0x4, kHitTest = 0x8 };

/// Which character is placed, where, and in what colours.
class PlacementRecord {
 public:
  Matrix34 matrix;
  std::optional<ColorTransform> colorTransform;
  int32_t depth = -1;
  Flags<ButtonState> stateMask;  ///< The states in which a button shows the record.

  /// Each resolves the id anew when its argument is news. The dictionary is not kept alive.
  void SetDictionary(CharacterDictionary* dictionary);
  void SetCharacterId(int32_t id);
  /// Keeps the id and shows nothing.
  void DropCharacter() { character_ = nullptr; }

  CharacterDictionary* GetDictionary() const { return dictionary_.Get(); }
  int32_t GetCharacterId() const { return characterId_; }
  CharObject* GetCharacter() const { return character_.Get(); }

 private:
  void Resolve();

  int32_t characterId_ = kNoCharacter;
  CountedPtr<CharObject> character_;
  WeakPtr<CharacterDictionary> dictionary_;
};

}  // namespace reelpane
