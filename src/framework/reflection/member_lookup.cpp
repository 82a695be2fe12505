#include "framework/reflection/member_lookup.h"

#include <algorithm>

#include "foundation/string.h"
#include "framework/reflection/class_info.h"

namespace reelpane {
namespace {

/// Where the members of one kind are kept.
template <typename Member>
struct Kind;

template <>
struct Kind<PropertyMemberInterface> {
  static constexpr MemberFlag kDynamic = MemberFlag::kDynamicProperties;
  static constexpr MemberFlag kStatic = MemberFlag::kStaticProperties;

  static auto& DynamicListOf(auto& level) { return level.GetDynamicProperties(); }
  static auto& StaticListOf(ClassInfo& level) { return level.GetStaticProperties(); }
  static bool Ask(MemberQuery& query, MemberSink& sink, ByName key) {
    return query.FindProperty(sink, key.name);
  }
  static bool Ask(MemberQuery& query, MemberSink& sink, ById key) {
    return query.FindPropertyById(sink, key.id);
  }
};

template <>
struct Kind<MethodMemberInterface> {
  static constexpr MemberFlag kDynamic = MemberFlag::kDynamicMethods;
  static constexpr MemberFlag kStatic = MemberFlag::kStaticMethods;

  static auto& DynamicListOf(auto& level) { return level.GetDynamicMethods(); }
  static auto& StaticListOf(ClassInfo& level) { return level.GetStaticMethods(); }
  static bool Ask(MemberQuery& query, MemberSink& sink, ByName key) {
    return query.FindMethod(sink, key.name);
  }
  static bool Ask(MemberQuery& query, MemberSink& sink, ById key) {
    return query.FindMethodById(sink, key.id);
  }
};

template <typename Member>
Member* FindInList(MemberList<Member>& list, ByName key) {
  const std::span<Member* const> group = list.Find(key.name);
  return group.empty() ? nullptr : group.back();
}

template <typename Member>
Member* FindInList(MemberList<Member>& list, ById key) {
  for (uint32_t i = 0; i < list.Count(); ++i) {
    if (list.At(i)->GetId() == key.id) return list.At(i);
  }
  return nullptr;
}

template <typename Member>
Member* FindInList(MemberList<Member>& list, ByIndex key) {
  if (key.remaining < list.Count()) return list.At(key.remaining);
  key.remaining -= list.Count();
  return nullptr;
}

/// Takes "className::" off the name. False when the name has another such prefix.
bool MatchClassPrefix(ByName& key, const char* className) {
  const std::string_view name = TextView(key.name);
  const size_t colon = name.find(':');
  if (colon == name.npos || colon == 0 || colon + 2 >= name.size() || name[colon + 1] != ':') return true;
  if (name.substr(0, colon) != TextView(className)) return false;
  key.name += colon + 2;
  return true;
}

/// Only names have prefixes.
bool MatchClassPrefix(auto&, const char*) { return true; }

template <typename Member, typename Key>
class Search {
 public:
  Search(ObjectInfo& object, MemberSink& sink, Key key)
      : object_(object), class_(*object.GetClassInfo()), sink_(sink), key_(key) {}

  bool FindInObject() {
    Key inner = key_;
    RegistryLock& lock = object_.GetClassLock();
    if (MatchClassPrefix(inner, class_.GetName()) &&
        (FindInDynamicList(object_, lock, inner) || FindInDynamicList(class_, lock, inner) ||
         FindInStaticList(inner))) {
      return true;
    }
    return FindInAttachedObjects(object_, lock, inner) || FindInAttachedObjects(class_, lock, inner) ||
           FindInAggregatedParts(inner) || FindInBaseParts();
  }

  bool FindInRegistry() {
    ClassRegistry& registry = class_.GetRegistry();
    return FindInDynamicList(registry, registry.GetLock(), key_) ||
           FindInAttachedObjects(registry, registry.GetLock(), key_);
  }

 private:
  bool Report(Member* member) {
    if (!member) return false;
    sink_.Accept(member);
    sink_.SetOwner(&object_);
    return true;
  }

  bool FindInDynamicList(auto& level, RegistryLock& lock, Key key) {
    if (!level.GetMemberFlags().Has(Kind<Member>::kDynamic)) return false;
    const RefPtr<Member> member =
        lock.Read([&] { return RefPtr(FindInList(Kind<Member>::DynamicListOf(level), key)); });
    return Report(member.Get());
  }

  /// A class's own table never changes, so it needs no lock.
  bool FindInStaticList(Key key) {
    return class_.GetMemberFlags().Has(Kind<Member>::kStatic) &&
           Report(FindInList(Kind<Member>::StaticListOf(class_), key));
  }

  bool FindInAttachedObjects(auto& level, RegistryLock& lock, Key key) {
    const std::vector<RefPtr<ObjectLink>> links = AttachedObjectsOf(level, lock);
    return std::any_of(links.rbegin(), links.rend(),
                       [&](const auto& link) { return FindInLinked(*link, key); });
  }

  bool FindInAggregatedParts(Key key) {
    AggregatedPartList& parts = class_.GetAggregatedParts();
    for (uint32_t i = 0; i < parts.Count(); ++i) {
      if (FindInLinked(*parts.At(i), key)) return true;
    }
    return false;
  }

  bool FindInLinked(ObjectLink& link, Key key) {
    ObjectInfo* linked = link.ObjectInfoOf(&object_);
    if (!linked) return false;
    MatchClassPrefix(key, link.GetName());
    if constexpr (!std::is_same_v<Key, ByIndex>) {
      // The linked object's own query, so that a proxy has its say.
      if (MemberQuery* query = linked->GetMemberQuery()) return Kind<Member>::Ask(*query, sink_, key);
    }
    return Search(*linked, sink_, key).FindInObject();
  }

  /// A base class gets the name whole, and applies its own prefix.
  bool FindInBaseParts() {
    BasePartTable& bases = class_.GetBaseParts();
    for (uint32_t i = 0; i < bases.Count(); ++i) {
      ObjectInfo* base = bases.ObjectInfoAt(i, &object_);
      if (base && Search(*base, sink_, key_).FindInObject()) return true;
    }
    return false;
  }

  ObjectInfo& object_;
  ClassInfo& class_;
  MemberSink& sink_;
  const Key key_;
};

}  // namespace

template <typename Member, typename Key>
bool MemberLookup(ObjectInfo& object, MemberSink& sink, Key key) {
  Search<Member, Key> search(object, sink, key);
  return search.FindInObject() || search.FindInRegistry();
}

template bool MemberLookup<PropertyMemberInterface>(ObjectInfo&, MemberSink&, ByName);
template bool MemberLookup<PropertyMemberInterface>(ObjectInfo&, MemberSink&, ById);
template bool MemberLookup<PropertyMemberInterface>(ObjectInfo&, MemberSink&, ByIndex);
template bool MemberLookup<MethodMemberInterface>(ObjectInfo&, MemberSink&, ByName);
template bool MemberLookup<MethodMemberInterface>(ObjectInfo&, MemberSink&, ById);
template bool MemberLookup<MethodMemberInterface>(ObjectInfo&, MemberSink&, ByIndex);

}  // namespace reelpane
