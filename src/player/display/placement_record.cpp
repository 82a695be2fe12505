/*
 * Keeps the held character in step with the dictionary and id that name it, looking it up again
 * when either changes.
 */
#include "player/display/placement_record.h"

#include <cstddef>

namespace reelpane {

void PlacementRecord::SetDictionary(CharacterDictionary* dictionary) {
  if (dictionary == dictionary_.Get()) return;
  dictionary_ = dictionary;
  Resolve();
}

void PlacementRecord::SetCharacterId(int32_t id) {
  // The same id ends here even after DropCharacter, so the character stays dropped until Resolve
  // runs.
  if (id == characterId_) return;
  characterId_ = id;
  Resolve();
}

void PlacementRecord::Resolve() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // The layout has no virtual base.
  static_assert(offsetof(PlacementRecord, character_) + sizeof(character_) == kEndOfCharacter);
#pragma GCC diagnostic pop
  character_ = dictionary_ && characterId_ != kNoCharacter ? dictionary_->Find(characterId_) : nullptr;
}

}  // namespace reelpane
