#pragma once

#include <vector>

#include "framework/reflection/class_registry.h"

// The search behind MemberQuery. It uses nothing but interfaces, as it may lead into another module, and
// holds a lock only while it reads one list, so that whatever it calls may change members.

namespace reelpane {

struct ByName {
  const char* name;
};
struct ById {
  uint32_t id;
};
/// Each list that the search passes takes its length off `remaining`.
struct ByIndex {
  uint32_t& remaining;
};

/// `Member` is the property or the method interface, and `Key` one of the above.
template <typename Member, typename Key>
bool MemberLookup(ObjectInfo& object, MemberSink& sink, Key key);

/// The objects attached to `level`, which is an object, a class or the registry, as they are now.
template <typename Level>
std::vector<RefPtr<ObjectLink>> AttachedObjectsOf(Level& level, RegistryLock& lock) {
  if (!level.GetMemberFlags().Has(MemberFlag::kAttachedObjects)) return {};
  return lock.Read([&] {
    AttachedObjectList& list = level.GetAttachedObjects();
    std::vector<RefPtr<ObjectLink>> links;
    for (uint32_t i = 0; i < list.Count(); ++i) links.emplace_back(list.At(i));
    return links;
  });
}

}  // namespace reelpane
