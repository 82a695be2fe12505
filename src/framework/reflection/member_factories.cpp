#include "framework/reflection/member_factories.h"

#include <memory>

#include "foundation/limit_report.h"
#include "framework/limits.h"
#include "framework/reflection/class_registry.h"
#include "framework/values/builtin_types.h"

namespace reelpane {
namespace {

uint32_t IdOrNew(uint32_t id) { return id == kNewMemberId ? ClassRegistry::Instance().NewMemberId() : id; }

/// What every kind of property member has.
template <typename Interface = PropertyMemberInterface>
class PropertyBase : public Interface, public FlagsFace {
 public:
  PropertyBase(const char* name, TypeDescriptor* type, uint32_t id)
      : name_(name), type_(type), id_(IdOrNew(id)) {}

  IUnknown* FindInterface(const Guid& id) {
    return FindFace<Interface, PropertyMemberInterface, FlagsFace>(this, id);
  }

  const char* GetName() override { return name_; }
  uint32_t GetId() override { return id_; }
  TypeDescriptor* GetType() override { return type_; }
  uint32_t GetFlags() override { return flags_; }
  bool SetFlags(uint32_t flags) override {
    flags_ = flags;
    return true;
  }

 private:
  const char* name_;
  TypeDescriptor* type_;
  uint32_t id_;
  uint32_t flags_ = 0;
};

class FieldMember : public PropertyBase<> {
 public:
  FieldMember(const char* name, TypeDescriptor* type, FieldLocator field, uint32_t id)
      : PropertyBase(name, type, id), field_(std::move(field)) {}

  bool SetValue(ObjectInfo* owner, const void* source) override {
    void* field = field_(owner->GetOwner());
    if (GetType() != TypeOf<bool>()) return GetType()->Copy(source, field);
    // To a host any byte but 0 is true, while a C++ bool may only hold 1.
    StoreValue(LoadValue<bool>(source), field);
    return true;
  }
  bool GetValue(ObjectInfo* owner, void* destination) override {
    return GetType()->Copy(field_(owner->GetOwner()), destination);
  }

 private:
  FieldLocator field_;
};

class AccessorMember : public FieldMember {
 public:
  AccessorMember(const char* name, TypeDescriptor* type, FieldLocator field, BoundSetter setter)
      : FieldMember(name, type, std::move(field), kNewMemberId), setter_(std::move(setter)) {}

  bool SetValue(ObjectInfo* owner, const void* source) override {
    return setter_ && setter_(owner->GetOwner(), source);
  }

 private:
  BoundSetter setter_;
};

class PropertyMember : public PropertyBase<> {
 public:
  PropertyMember(const char* name, TypeDescriptor* type, BoundGetter getter, BoundSetter setter, uint32_t id)
      : PropertyBase(name, type, id), getter_(std::move(getter)), setter_(std::move(setter)) {}

  bool SetValue(ObjectInfo* owner, const void* source) override {
    return setter_ && setter_(owner->GetOwner(), source);
  }
  bool GetValue(ObjectInfo* owner, void* destination) override {
    return getter_(owner->GetOwner(), destination);
  }

 private:
  BoundGetter getter_;
  BoundSetter setter_;
};

class RelationMember : public PropertyBase<RelationMemberInterface> {
 public:
  RelationMember(const char* name, TypeDescriptor* elementType, CollectionLocator collection)
      : PropertyBase(name, nullptr, kNewMemberId), type_(elementType), collection_(std::move(collection)) {}

  TypeDescriptor* GetType() override { return &type_; }

  bool SetValue(ObjectInfo* owner, const void* source) override {
    const auto array = LoadValue<ArrayValue>(source);
    return array.data && IsTypeAssignable(array.elementType, type_.ElementType()) &&
           Of(owner).SetAll(array.data, array.count);
  }
  /// The destination borrows the collection's own elements.
  bool GetValue(ObjectInfo* owner, void* destination) override {
    const ArrayValue array{Of(owner).Data(), type_.ElementType(), Count(owner)};
    return array.data && type_.Copy(&array, destination);
  }

  uint32_t Count(ObjectInfo* owner) override { return Of(owner).Count(); }
  bool SetCount(ObjectInfo* owner, uint32_t count) override {
    if (count <= kMaxRelationCount) return Of(owner).SetCount(count);
    ReportLimit("relation length");
    return false;
  }
  bool InsertAt(ObjectInfo* owner, const void* value, uint32_t index) override {
    return Of(owner).Insert(value, index);
  }
  bool RemoveAt(ObjectInfo* owner, uint32_t index) override { return Of(owner).Remove(index); }
  bool SetAt(ObjectInfo* owner, const void* value, uint32_t index) override {
    return Of(owner).Replace(value, index);
  }
  bool GetAt(ObjectInfo* owner, void* destination, uint32_t index) override {
    return Of(owner).Get(destination, index);
  }

 private:
  RelationCollection& Of(ObjectInfo* owner) { return collection_(owner->GetOwner()); }

  ArrayType type_;
  CollectionLocator collection_;
};

class DynamicValue : public PropertyBase<> {
 public:
  DynamicValue(TypeDescriptor* type, uint32_t id) : PropertyBase(nullptr, type, id) {}
  ~DynamicValue() {
    if (storage_) PropertyBase::GetType()->Destroy(storage_.get());
  }

  bool Init(const char* name) {
    storage_.reset(new (std::nothrow) std::byte[GetType()->Size()]);
    if (!storage_) return false;
    GetType()->Construct(storage_.get());
    return name_.Assign(name);
  }

  const char* GetName() override { return name_.Text(); }
  bool SetValue(ObjectInfo*, const void* source) override { return GetType()->Copy(source, storage_.get()); }
  bool GetValue(ObjectInfo*, void* destination) override {
    return GetType()->Copy(storage_.get(), destination);
  }

 private:
  String name_;
  std::unique_ptr<std::byte[]> storage_;
};

class MethodMember : public MethodMemberInterface, public FlagsFace {
 public:
  MethodMember(const char* name, BoundMethod method, MethodSignature* signature)
      : name_(name), method_(std::move(method)), signature_(signature), id_(IdOrNew(kNewMemberId)) {}

  IUnknown* FindInterface(const Guid& id) {
    return FindFace<MethodMemberInterface, FlagsFace>(this,
                                                      id == kAlternateId ? MethodMemberInterface::kId : id);
  }

  const char* GetName() override { return name_; }
  uint32_t GetId() override { return id_; }
  MethodSignature* GetSignature() override { return signature_; }
  uint32_t GetFlags() override { return 0; }
  bool SetFlags(uint32_t) override { return false; }
  bool Invoke(ObjectInfo* owner, void** arguments) override {
    signature_->Invoke(owner->GetOwner(), &method_, arguments);
    return true;
  }
  const BoundMethod* GetBoundMethod() override { return &method_; }

 private:
  const char* name_;
  BoundMethod method_;
  MethodSignature* signature_;
  uint32_t id_;
};

}  // namespace

RefPtr<PropertyMemberInterface> CreateFieldMember(const char* name, TypeDescriptor* type, FieldLocator field,
                                                  uint32_t id) {
  return MakeComObject<FieldMember>(name, type, std::move(field), id);
}

RefPtr<PropertyMemberInterface> CreateAccessorMember(const char* name, TypeDescriptor* type,
                                                     FieldLocator field, BoundSetter setter) {
  return MakeComObject<AccessorMember>(name, type, std::move(field), std::move(setter));
}

RefPtr<PropertyMemberInterface> CreatePropertyMember(const char* name, TypeDescriptor* type,
                                                     BoundGetter getter, BoundSetter setter, uint32_t id) {
  return MakeComObject<PropertyMember>(name, type, std::move(getter), std::move(setter), id);
}

RefPtr<RelationMemberInterface> CreateRelationMember(const char* name, TypeDescriptor* elementType,
                                                     CollectionLocator collection) {
  return MakeComObject<RelationMember>(name, elementType, std::move(collection));
}

RefPtr<MethodMemberInterface> CreateMethodMember(const char* name, BoundMethod method,
                                                 MethodSignature* signature) {
  return MakeComObject<MethodMember>(name, std::move(method), signature);
}

RefPtr<PropertyMemberInterface> CreateDynamicValue(const char* name, TypeDescriptor* type, uint32_t flags,
                                                   uint32_t id) {
  if (!type) return nullptr;
  auto value = MakeComObject<DynamicValue>(type, id);
  if (!value || !value->Init(name)) return nullptr;
  value->SetFlags(flags);
  return value;
}

}  // namespace reelpane
