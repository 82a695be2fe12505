#pragma once

// A placement's character as a timeline, which needs the document's class.

#include "player/doc/doc.h"

namespace reelpane {

inline Doc* DisplayInstance::PlacedSprite() const {
  return characterKind_ == CharacterKind::kDoc ? static_cast<Doc*>(placement_.GetCharacter()) : nullptr;
}

// A timeline kind of character is never null.
inline TimelineNode* DisplayInstance::PlacedTimeline() const {
  if (!HasTimeline()) return nullptr;
  CharObject& character = *placement_.GetCharacter();
  if (characterKind_ == CharacterKind::kDoc) return &static_cast<TimelineNode&>(static_cast<Doc&>(character));
  return &static_cast<TimelineNode&>(static_cast<DisplayInstance&>(character));
}

}  // namespace reelpane
