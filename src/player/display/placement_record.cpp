#include "player/display/placement_record.h"

namespace reelpane {

void PlacementRecord::SetDictionary(CharacterDictionary* dictionary) {
  if (dictionary == dictionary_.Get()) return;
  dictionary_ = dictionary;
  Resolve();
}

void PlacementRecord::SetCharacterId(int32_t id) {
  if (id == characterId_) return;
  characterId_ = id;
  Resolve();
}

void PlacementRecord::Resolve() {
  character_ = dictionary_ && characterId_ != kNoCharacter ? dictionary_->Find(characterId_) : nullptr;
}

}  // namespace reelpane
