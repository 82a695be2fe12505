#include "framework/reflection/class_part.h"

#include <algorithm>

#include "framework/reflection/member_lookup.h"
#include "framework/reflection/property_ref.h"

namespace reelpane {
namespace {

constexpr uint32_t kMemberQueryVersion = 1;

/// One reflection request on its way through an object.
struct Request {
  /// Offers the request to the hook of `level`, which is the object, its class or the registry.
  bool ToHook(auto& level, RegistryLock& lock) const {
    if (!level.GetMemberFlags().Has(MemberFlag::kDispatchHook)) return false;
    const RefPtr<DispatchHook> hook = lock.Read([&] { return RefPtr(level.GetDispatchHook().GetHook()); });
    return hook && hook->Hook(object, out, selector, argument, flags);
  }

  bool ToHandlers(const ClassInfo& level) const {
    return std::any_of(level.Handlers().begin(), level.Handlers().end(),
                       [this](const DispatchHandler& handler) {
                         return handler(object->GetOwner(), out, selector, argument, flags);
                       });
  }

  bool ToAttachedObjects(auto& level, RegistryLock& lock) const {
    for (const RefPtr<ObjectLink>& link : AttachedObjectsOf(level, lock)) {
      if (To(link->ObjectInfoOf(object))) return true;
    }
    return false;
  }

  bool ToParts(AggregatedPartList& parts) const {
    for (uint32_t i = 0; i < parts.Count(); ++i) {
      if (parts.At(i)->Dispatch(object, out, selector, argument, flags)) return true;
    }
    return false;
  }

  bool To(ObjectInfo* other) const { return other && other->OwnerDispatch(out, selector, argument, flags); }

  ObjectInfo* object;
  void* out;
  FourCC selector;
  uintptr_t argument;
  uint32_t flags;
};

/// Searches for an index that no list reaches, and sees how many members were passed on the way.
template <typename Member, typename Ref>
uint32_t CountMembers(ObjectInfo& object) {
  StackMemberSink<Ref> sink;
  uint32_t remaining = UINT32_MAX;
  MemberLookup<Member>(object, sink, ByIndex{remaining});
  return UINT32_MAX - remaining;
}

}  // namespace

ClassPart::ClassPart(Reflected& owner, ClassBinding binding, ClassPart* derived)
    : owner_(owner), object_(binding.object), class_(binding.classInfo), derived_(derived) {
  for (const BaseRow& base : class_->GetBaseParts().Rows()) {
    bases_.push_back(
        std::make_unique<ClassPart>(owner, ClassBinding{base.classInfo, base.toBase(object_)}, this));
  }
}

ClassPart* ClassPart::Find(const ClassInfo& level) {
  if (class_ == &level) return this;
  for (const auto& base : bases_) {
    if (ClassPart* part = base->Find(level)) return part;
  }
  return nullptr;
}

IUnknown* ClassPart::GetOwnerUnknown() {
  if (!ownerUnknown_) ownerUnknown_ = QueryInterfaceNoRef<IUnknown>(owner_.OwnerFace());
  return ownerUnknown_;
}

RunTimeMembers& ClassPart::RunTime() {
  if (!runTime_) runTime_ = std::make_unique<RunTimeMembers>(flags_, Holding::kCounted);
  return *runTime_;
}

bool ClassPart::Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) {
  const Request request{this, out, selector, argument, flags};
  RegistryLock& lock = GetClassLock();
  ClassRegistry& registry = class_->GetRegistry();

  if (request.ToHook(*this, lock) || request.ToHook(*class_, lock) ||
      request.ToHook(registry, registry.GetLock())) {
    return true;
  }
  if (selector == kQueryObjectInfo) return AnswerQuery(out, argument, flags);
  return request.ToHandlers(*class_) || request.ToAttachedObjects(*this, lock) ||
         request.ToAttachedObjects(*class_, lock) || request.ToParts(class_->GetAggregatedParts()) ||
         request.ToAttachedObjects(registry, registry.GetLock()) ||
         std::any_of(bases_.begin(), bases_.end(), [&](const auto& base) { return request.To(base.get()); });
}

bool ClassPart::AnswerQuery(void* out, uintptr_t argument, uint32_t flags) {
  if (!out || flags > kClassPartOfObject) return false;
  if (flags == kClassPartOfObject) {
    if (argument) derived_ = reinterpret_cast<ClassPart*>(argument);
    *static_cast<ClassPart**>(out) = this;
    return true;
  }
  if (flags == kCountedObjectInfo) AddRef();
  *static_cast<ObjectInfo**>(out) = this;
  return true;
}

uint32_t ClassPart::GetQueryId(Guid* id, uint32_t* version) {
  *id = MemberQuery::kId;
  return *version = kMemberQueryVersion;
}

bool ClassPart::MethodAt(MemberSink& sink, uint32_t index) {
  return MemberLookup<MethodMemberInterface>(*this, sink, ByIndex{index});
}

bool ClassPart::FindMethod(MemberSink& sink, const char* name) {
  return MemberLookup<MethodMemberInterface>(*this, sink, ByName{name});
}

bool ClassPart::FindMethodById(MemberSink& sink, uint32_t id) {
  return MemberLookup<MethodMemberInterface>(*this, sink, ById{id});
}

uint32_t ClassPart::MethodCount() { return CountMembers<MethodMemberInterface, MethodRef>(*this); }

bool ClassPart::PropertyAt(MemberSink& sink, uint32_t index) {
  return MemberLookup<PropertyMemberInterface>(*this, sink, ByIndex{index});
}

bool ClassPart::FindProperty(MemberSink& sink, const char* name) {
  return MemberLookup<PropertyMemberInterface>(*this, sink, ByName{name});
}

bool ClassPart::FindPropertyById(MemberSink& sink, uint32_t id) {
  return MemberLookup<PropertyMemberInterface>(*this, sink, ById{id});
}

uint32_t ClassPart::PropertyCount() { return CountMembers<PropertyMemberInterface, PropertyRef>(*this); }

bool ClassPart::AddValue(const char* name, TypeDescriptor* type) {
  if (!name || !*name) return false;
  return GetClassLock().Write([&] {
    DynamicPropertyList& list = GetDynamicProperties();
    return list.Add(list.NewValue(name, type, 0).Get());
  });
}

bool ClassPart::AddValueByCode(const char* name, FourCC typeCode) {
  return AddValue(name, TypeFromCode(typeCode));
}

}  // namespace reelpane
