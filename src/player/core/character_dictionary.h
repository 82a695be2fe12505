#pragma once

#include <cstdint>
#include <map>

#include "player/core/char_object.h"

namespace reelpane {

/// Maps numbers (character ids or depths) to objects, and holds a reference to each.
class CharacterDictionary final : public RefCounted {
 public:
  ~CharacterDictionary() override { Clear(); }

  /// Replaces what `id` named before. False for null.
  bool Add(CharObject* object, int32_t id);
  /// Adds `object` under its own id.
  bool AddCharacter(CharObject* object) { return object && Add(object, object->GetId()); }
  CharObject* Find(int32_t id) const;
  void Remove(int32_t id);

  /// Walks the objects by ascending id. `cursor` starts as -1, and is -1 again when null is answered.
  CharObject* Next(int64_t& cursor) const;

  /// Lets go of every object. Display instances lose their children first, which breaks the cycles through
  /// them.
  void Clear();

 private:
  std::map<int32_t, CountedPtr<CharObject>> objects_;
};

}  // namespace reelpane
