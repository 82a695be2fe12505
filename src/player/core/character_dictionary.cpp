#include "player/core/character_dictionary.h"

#include <utility>

#include "player/display/display_instance.h"

namespace reelpane {

bool CharacterDictionary::Add(CharObject* object, int32_t id) {
  if (object) objects_[id] = object;
  return object != nullptr;
}

CharObject* CharacterDictionary::Find(int32_t id) const {
  const auto found = objects_.find(id);
  return found == objects_.end() ? nullptr : found->second.Get();
}

void CharacterDictionary::Remove(int32_t id) { objects_.extract(id); }

CharObject* CharacterDictionary::Next(int64_t& cursor) const {
  // The cursor is the last id, counted from the least there is, so that no id collides with -1.
  const auto next = cursor < 0 ? objects_.begin() : objects_.upper_bound(SaturateToInt(cursor + INT32_MIN));
  cursor = next == objects_.end() ? -1 : int64_t{next->first} - INT32_MIN;
  return cursor < 0 ? nullptr : next->second.Get();
}

void CharacterDictionary::Clear() {
  for (const auto& [id, object] : std::exchange(objects_, {})) {
    if (auto* instance = As<DisplayInstance>(object.Get())) instance->RemoveAllChildren();
  }
}

}  // namespace reelpane
